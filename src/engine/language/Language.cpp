#include "engine/language/Language.h"

#include "engine/core/Logger.h"

OQA_IMPLEMENT_CLASS(Language, OQA_ROOT(Language), OQA_NO_FACTORY)

Language::Language() { OQA_LOG(L"Started."); }

const std::wstring& Language::getText(int) const {
    static const std::wstring empty;
    return empty;
}

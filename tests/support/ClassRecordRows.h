#pragma once
// A table of registered classes: each under its name, with its parent and
// a factory.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/core/object/RuntimeClass.h"

struct ClassRecordRow {
    RuntimeClass* record;
    const wchar_t* name;
    RuntimeClass* parent;
};

inline void expectClassRecords(std::initializer_list<ClassRecordRow> rows) {
    for (const ClassRecordRow& row : rows) {
        EXPECT_EQ(row.record->name, row.name);
        EXPECT_EQ(row.record->parentClass, row.parent);
        EXPECT_NE(row.record->factory, nullptr) << std::wstring(row.name);
    }
}

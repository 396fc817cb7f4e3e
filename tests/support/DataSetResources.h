#pragma once
#include <string>

// What the loader registers, loaded straight from the data archives the
// engine's file manager reads (the language flags from the language archive
// beside the main one): every picture (with its anchors), sound,
// sound group, music, font page, symbol picture and the five fonts, as the
// application object's resources and fonts. Needs GLOBAL with a root
// container and the engine's resource index; for frames drawn headless. The
// font pages are those of the code page given, by default those of the code
// page the fonts are built for.
void loadDataSetResources(const std::wstring& fontCodePage = L"");

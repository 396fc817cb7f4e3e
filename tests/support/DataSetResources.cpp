/*
 * Goes through the resource manifest's steps in their order and loads each one on the spot. A step
 * carries a kind and a row: the kind picks the case, and the row is an index into that kind's own
 * table. Pictures, single sounds, music and symbol pictures become objects registered with GLOBAL
 * under the row's name, while sound groups, font pages and fonts are handed to Loader's functions.
 * The engine's file manager is shared by the steps, so the one that changes its archive has to
 * change it back.
 */
#include "support/DataSetResources.h"

#include <string>

#include "app/Global.h"
#include "app/Loader.h"
#include "app/ResourceManifest.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"

void loadDataSetResources(const std::wstring& fontCodePage) {
    for (const ResourceManifest::Step& s : ResourceManifest::steps()) {
        switch (s.kind) {
            case ResourceManifest::PICTURE: {
                const ResourceManifest::Picture& row = ResourceManifest::pictures()[s.row];
                Texture* texture = new Texture(ResourceManifest::getFile(row), row.flags);
                GLOBAL->registerTexture(row.name, texture);
                // A negative skin number applies the anchor to every skin of the picture, any
                // other number to that skin alone. With three skins, -1 sets 0, 1 and 2, while 1
                // sets only the second and 5 sets none.
                for (const ResourceManifest::Anchor& anchor : row.anchors)
                    for (size_t i = 0; i < texture->skins.size(); ++i)
                        if (anchor.skin < 0 || size_t(anchor.skin) == i)
                            texture->skins[i]->setOriginAlignment(anchor.anchor);
                break;
            }
            case ResourceManifest::LANGUAGE_FLAGS: {
                // From the language archive beside the main one, as the loader does.
                const ResourceManifest::Picture& row = ResourceManifest::pictures()[s.row];
                FileManager& files = *OQA->pFileManager;
                // A copy, because useWad is about to switch the archive and the name is needed
                // again to return.
                const std::wstring mainArchive = files.archiveName;
                files.useWad(mainArchive + L".language.v2");
                GLOBAL->registerTexture(row.name, new Texture(ResourceManifest::getFile(row), row.flags));
                // The steps that follow read from the main archive again.
                files.useWad(mainArchive);
                break;
            }
            case ResourceManifest::SOUND: {
                const ResourceManifest::Sound& row = ResourceManifest::sounds()[s.row];
                // A row with a group base is a whole sound group: its loop flag and playback limit
                // are not passed on.
                if (row.groupBase) {
                    Loader::soundGroupRes(row.name, row.groupBase, row.minInterval);
                    break;
                }
                auto* sound =
                    new Sound(ResourceManifest::getFile(row), row.bLoops ? Sound::FLAG_LOOP : 0, row.maxPlaybacks);
                GLOBAL->registerResource(row.name, sound);
                break;
            }
            case ResourceManifest::MUSIC: {
                const ResourceManifest::Music& row = ResourceManifest::music()[s.row];
                GLOBAL->registerResource(row.name, new SoundStream(row.file, row.bLoops ? SoundStream::FLAG_LOOP : 0));
                break;
            }
            case ResourceManifest::FONT_PAGES: {
                const ResourceManifest::FontPages& row = ResourceManifest::fontPages()[s.row];
                // The pages of the code page asked for, or of the one the
                // fonts are built for.
                std::wstring codePage = fontCodePage.empty() ? FontLanguage::getCodePage() : fontCodePage;
                Loader::fontRes(row.resourceBase, L"", row.fontName, codePage);
                break;
            }
            case ResourceManifest::SYMBOL_PICTURE: {
                const ResourceManifest::SymbolPicture& row = ResourceManifest::symbolPictures()[s.row];
                GLOBAL->registerResource(row.name, new Texture(row.file, 10));
                break;
            }
            case ResourceManifest::FONT: Loader::buildFont(s.row); break;
            default: break;
        }
    }
}

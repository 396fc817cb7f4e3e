/*
 * Threads every live listener on one doubly linked list through the objects' own pointers, so
 * joining and leaving need no allocation or search.
 */
#include "engine/gfx/TextureFilterListener.h"

// Constant-initialised to null before any constructor runs, so a static listener in another source
// file can register itself at start-up.
TextureFilterListener* TextureFilterListener::firstListener = nullptr;
TextureFilterListener* TextureFilterListener::lastListener = nullptr;

TextureFilterListener::TextureFilterListener() {
    prevListener = lastListener;
    if (lastListener)
        lastListener->nextListener = this;
    else
        firstListener = this;
    lastListener = this;
}

TextureFilterListener::~TextureFilterListener() {
    // A missing neighbour marks an end of the list, where the shared head or tail moves instead;
    // removing the only listener leaves both null.
    if (prevListener)
        prevListener->nextListener = nextListener;
    else
        firstListener = nextListener;
    if (nextListener)
        nextListener->prevListener = prevListener;
    else
        lastListener = prevListener;
}

void TextureFilterListener::notifyAll() {
    // Read the next one first: a listener may go away while it is told.
    for (TextureFilterListener* l = firstListener; l;) {
        TextureFilterListener* following = l->nextListener;
        l->onTextureFilterChanged();
        l = following;
    }
}

int TextureFilterListener::getCount() {
    int count = 0;
    for (TextureFilterListener* l = firstListener; l; l = l->nextListener) ++count;
    return count;
}

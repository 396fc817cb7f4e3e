#include "menu/ContextNameEntry.h"

ContextNameEntry::ContextNameEntry(bool bBackKeyCloses) {
    bDeleteOnClose = true;
    bCloseOnEscape = bBackKeyCloses;
}

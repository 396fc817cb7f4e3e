#include "menu/MenuPlayerSelector.h"

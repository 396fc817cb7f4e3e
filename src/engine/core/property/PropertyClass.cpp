/*
 * Creates an instance of the shown class, builds its property tree and moves the constructor
 * property under this node.
 */
#include "engine/core/property/PropertyClass.h"

#include <cstddef>

#include "engine/core/ErrorManager.h"

OQA_IMPLEMENT_CLASS_ID(PropertyClass, 0x5ceb0edb, OQA_PARENT(PropertyContainer), OQA_NO_FACTORY)

PropertyClass::PropertyClass(const std::wstring& name, int32_t flags, RuntimeClass* shownClass)
    : PropertyContainer(name, flags) {
    // Factories of tree classes hand out BasicLink pointers.
    BasicLink* created = static_cast<BasicLink*>(shownClass->createObject());
    // Gives NULL both for a class without a factory and for an object that is not an OqaBase; the
    // assertion catches either.
    instance = dynamic_cast<OqaBase*>(created);
    OQA_ASSERT(instance!=NULL);

    PropertyContainer* tree = instance->makePropertyTree();
    Property* constructor = tree->findFlag10();
    OQA_ASSERT(constructor!=NULL);

    // Keep the constructor call, drop the rest of the tree.
    if (constructor == tree) {
        appendChild(tree);
        return;
    }
    // Must be unlinked before the tree is deleted, because a node owns its children and would take
    // it along.
    constructor->parent->unlinkChild(constructor);
    appendChild(constructor);
    delete tree;
}

PropertyClass::~PropertyClass() {
    delete instance;
    instance = nullptr;
}

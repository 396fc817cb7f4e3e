#pragma once
// The one order in which game objects (and their circles) are created during
// play, on every peer alike:
//   1. a network role is current ("THEROLE!=NULL") and accepts new objects
//      ("THEROLE->bAllowNewObjectRegistations"), both fatal assertions;
//   2. the object is registered with the role and gets the next UID;
//   3. construct: the class's construct call;
//   4. the post-replication calls, netPostReplicateAll then netPostReplicateLateAll;
//   5. configure: optional flag senders;
//   6. addChild to the parent or layer, when there is one.
// Code that runs on every peer creates the same objects in the same order,
// so the UIDs agree.
//
// The checks of step 1 are reported as the caller's own: its function and
// file, or a site given.
//
// A role that refuses the object at step 2 (a client whose UID is already
// taken, or whose share of a limited class is full: the role has marked the
// packet malformed) keeps nothing: the object is deleted, no further step
// runs and NULL is returned.
#include <functional>

class OqaBase;

// Where a creation's registration checks say they failed: by default the
// function, file and line the creation is written in (a lambda's function is
// "operator()").
struct CreationSite {
    const char* function;
    const char* file;
    int line;

    explicit CreationSite(const char* function_ = __builtin_FUNCTION(), const char* file_ = __builtin_FILE(),
                          int line_ = __builtin_LINE())
        : function(function_), file(file_), line(line_) {}
};

// Steps 1, 2 and 6 alone: an object with no construct call and no
// post-replication (a holder of other objects, a context), added to the
// parent when there is one.
OqaBase* registerInOrder(OqaBase* object, OqaBase* parent = nullptr,
                         const CreationSite& site = CreationSite());

template <class T>
T* registerInOrder(T* object, OqaBase* parent = nullptr, const CreationSite& site = CreationSite()) {
    return static_cast<T*>(registerInOrder(static_cast<OqaBase*>(object), parent, site));
}

OqaBase* createInOrder(OqaBase* object, OqaBase* parent, const std::function<void()>& construct,
                       const std::function<void()>& configure,
                       const CreationSite& site = CreationSite());

// The same with the steps given the object as its class.
template <class T, class Construct>
T* createInOrder(T* object, OqaBase* parent, Construct&& construct,
                 const std::function<void(T*)>& configure = {},
                 const CreationSite& site = CreationSite()) {
    OqaBase* made = createInOrder(
        object, parent, [&] { construct(object); },
        [&] {
            if (configure) configure(object);
        },
        site);
    return made ? object : nullptr;
}

#pragma once
// Counts the live objects made while it is open. A network role opens its
// tally while it executes a payload, so that every object a peer's commands
// make (members, children and effects of what they spawn included) counts
// against the cap on what a peer may make this machine hold, until it goes.
#include <cstdint>

class OqaBase;

class ObjectTally {
public:
    ObjectTally() = default;
    // Objects still charged to it are charged to nothing afterwards.
    ~ObjectTally();
    ObjectTally(const ObjectTally&) = delete;
    ObjectTally& operator=(const ObjectTally&) = delete;

    // Live objects charged to this tally.
    int64_t getLive() const { return live; }
    // Objects charged to it since it was made, gone or not.
    int64_t getMade() const { return made; }

    // The tally new objects are charged to, or NULL.
    static ObjectTally* getOpen() { return open; }
    // A new object is charged to the open tally, if any; a charged object
    // that goes is taken off its tally.
    static void charge(OqaBase* object);
    static void release(OqaBase* object);

    // Opens a tally for its lifetime and reopens the previous one after.
    class Scope {
    public:
        explicit Scope(ObjectTally* tally) : previous(open) { open = tally; }
        ~Scope() { open = previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ObjectTally* previous;
    };

private:
    int64_t live = 0;
    int64_t made = 0;
    static ObjectTally* open;
};

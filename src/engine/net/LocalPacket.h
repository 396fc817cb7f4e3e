#pragma once
// A packet that stores a whole object graph: a reference is a local index
// valid only inside this packet, an object is written in full at its first
// reference, and reading re-creates every object through its class's
// factory. Saved games, scenery levels and the editor's object copies use it.
//
// Bytes read back are outside input: only registered, creatable engine
// object classes are built, indices must appear in the order the writer
// handed them out, and nesting is bounded. Anything else marks the packet
// malformed (the sticky error of Packet) and the reference reads as NULL.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/ObjectReference.h"

class LocalPacket : public Packet {
public:
    // Objects nested deeper than this (each defined inside the previous
    // one's state) make a packet malformed, so bytes cannot exhaust the
    // stack; writing stops there as well. The depth limit of object trees.
    static constexpr int32_t maxNesting = BasicLink::maxDepth;

    // Objects go through netSerializeState (true) or netSerialize (false).
    bool bSerializeState = true;
    std::unordered_map<OqaBase*, int32_t> objectToIndex;
    std::unordered_map<int32_t, OqaBase*> indexToObject;
    // 0 always means NULL.
    int32_t nextIndex = 1;

    // A scratch read, for a check of the bytes on objects no role knows:
    // objects read with their UID bit set are not registered, and the owner
    // frees what the reading built with discardBuilt.
    bool bScratch = false;

    // Installed by the network role: registers an object read with its UID
    // bit set under a new UID (NetRole::registerObject with no given UID).
    // False when the role refuses it: the packet is then malformed. NULL
    // (the default) or no current role: the object stays unregistered.
    static bool (*registerRestoredObject)(OqaBase* object);

    // PACKET_LOCAL is added to the flags; a negative size: DEFAULTSIZE.
    explicit LocalPacket(int32_t flags = 0, int32_t size = -1);
    ~LocalPacket() override = default;

    // Index 0 is NULL; a known object is its bare index; a new one is its
    // index, class, state and UID bit.
    bool doPointer2(OqaBase** object) override;
    // Declares an object written inline under a local index: writing writes
    // a new index (or 0 when it already has one), reading enters it.
    void doLocalObjectID(OqaBase* object);
    // netPostReplicate on every object read, then netPostReplicateLate on
    // every one. Nothing runs for a malformed packet.
    void finishRead();
    // After a scratch read: deletes every object the reading built that is
    // still there, unless it stands in, or holds, a tree of the caller's.
    void discardBuilt();

protected:
    // Whether an object of the class may be built as the index-th object
    // read (from 1); a refused class marks the packet malformed.
    virtual bool acceptsClass(const RuntimeClass* record, int32_t index) const;
    // Whether a read object may carry the UID bit.
    virtual bool acceptsRestoredUID() const { return true; }

private:
    // Objects built by the reference being read at the outermost level.
    std::vector<OqaBase*> created;
    // Scratch reads: every object built, followed by references so that one
    // deleted meanwhile is seen gone.
    std::vector<std::unique_ptr<ObjectRef<OqaBase>>> scratchBuilt;
    int32_t nesting = 0;

    bool writeReference(OqaBase* object);
    bool readReference(OqaBase** object);
    OqaBase* readNewObject(int32_t index);
    // After a malformed read: deletes the objects of `created` that nothing
    // outside the packet took over.
    void discardCreated();
    // Deletes the candidates that head a subtree of candidates only, with
    // that subtree; those registered leave the role first.
    void discardObjects(const std::vector<OqaBase*>& candidates);
};

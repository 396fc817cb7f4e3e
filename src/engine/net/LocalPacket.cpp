#include "engine/net/LocalPacket.h"

#include <climits>
#include <iterator>
#include <unordered_set>

#include "engine/core/ErrorManager.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/net/NetRole.h"

namespace {
constexpr size_t kInitialBuckets = 193;
const wchar_t* const kIndexOutOfRange = L"local index out of range";
const wchar_t* const kNotCreatable = L"class is not a creatable object class";
const wchar_t* const kTooDeep = L"objects nested too deeply";
const wchar_t* const kRefusedClass = L"class not allowed here";
const wchar_t* const kRefusedUID = L"object carries an object UID";
const wchar_t* const kUnregistrable = L"object cannot be registered";
}  // namespace

bool (*LocalPacket::registerRestoredObject)(OqaBase* object) = nullptr;

LocalPacket::LocalPacket(int32_t flags, int32_t size)
    : Packet(flags | PACKET_LOCAL, size), objectToIndex(kInitialBuckets), indexToObject(kInitialBuckets) {
    objectToIndex.max_load_factor(1.0f);
    indexToObject.max_load_factor(1.0f);
}

bool LocalPacket::doPointer2(OqaBase** object) {
    if (bWriting) return writeReference(*object);
    // A reference read at the outermost level owns what it builds until the
    // caller takes it; nested ones add to the same list.
    const bool outermost = nesting == 0;
    const bool wasMalformed = hasError();
    if (outermost) created.clear();
    const bool found = readReference(object);
    if (outermost) {
        if (hasError() && !wasMalformed) discardCreated();
        created.clear();
    }
    return found;
}

bool LocalPacket::writeReference(OqaBase* object) {
    // NULL.
    if (!object) {
        uint32_t zero = 0;
        doUInt(&zero);
        return false;
    }
    // Known: the bare index.
    auto known = objectToIndex.find(object);
    if (known != objectToIndex.end()) {
        uint32_t index = static_cast<uint32_t>(known->second);
        doUInt(&index);
        return true;
    }
    // New: mapped before its state, so references back to it inside the
    // state are bare indices. Objects a peer linked to each other can
    // nest deeper than a reader accepts; the writer stops there too.
    if (nesting >= maxNesting) {
        setError(kTooDeep);
        return false;
    }
    const int32_t index = nextIndex++;
    objectToIndex.emplace(object, index);
    uint32_t wire = static_cast<uint32_t>(index);
    doUInt(&wire);
    RuntimeClass* record = object->getRuntimeClass();
    doClassID(&record);
    ++nesting;
    if (bSerializeState)
        object->netSerializeState(*this);
    else
        object->netSerialize(*this);
    --nesting;
    bool hasUID = object->objectUID > 0;
    doBool(&hasUID);
    return true;
}

bool LocalPacket::readReference(OqaBase** object) {
    *object = nullptr;
    uint32_t wire = 0;
    doUInt(&wire);
    if (hasError() || wire == 0) return false;
    if (wire <= static_cast<uint32_t>(INT32_MAX)) {
        auto known = indexToObject.find(static_cast<int32_t>(wire));
        if (known != indexToObject.end()) {
            *object = known->second;
            return true;
        }
    }
    // The writer handed out indices in stream order, so a new one is the next.
    if (wire != static_cast<uint32_t>(nextIndex)) {
        setError(kIndexOutOfRange);
        return false;
    }
    *object = readNewObject(nextIndex);
    return *object != nullptr;
}

OqaBase* LocalPacket::readNewObject(int32_t index) {
    if (nesting >= maxNesting) {
        setError(kTooDeep);
        return nullptr;
    }
    // Every object costs at least its index and class bytes, so the number
    // built is bounded by the packet's length.
    RuntimeClass* record = nullptr;
    doClassID(&record);
    if (hasError()) return nullptr;
    if (!record->isDerivedFrom(&OqaBase::classRecord) || !record->factory) {
        setError(kNotCreatable);
        return nullptr;
    }
    if (!acceptsClass(record, index)) {
        setError(kRefusedClass);
        return nullptr;
    }
    OqaBase* object = static_cast<OqaBase*>(static_cast<BasicLink*>(record->createObject()));
    // Entered before its state, where references back to it may stand.
    indexToObject.emplace(index, object);
    ++nextIndex;
    created.push_back(object);
    if (bScratch) {
        scratchBuilt.push_back(std::make_unique<ObjectRef<OqaBase>>(nullptr));
        scratchBuilt.back()->set(object);
    }
    ++nesting;
    if (bSerializeState)
        object->netSerializeState(*this);
    else
        object->netSerialize(*this);
    --nesting;
    bool hasUID = false;
    doBool(&hasUID);
    if (hasError()) return nullptr;
    if (hasUID && !acceptsRestoredUID()) {
        setError(kRefusedUID);
        return nullptr;
    }
    if (hasUID) {
        object->netPostReplicate();
        object->netPostReplicateLate();
        if (!bScratch && registerRestoredObject && !registerRestoredObject(object)) {
            setError(kUnregistrable);
            return nullptr;
        }
    }
    return object;
}

bool LocalPacket::acceptsClass(const RuntimeClass*, int32_t) const { return true; }

void LocalPacket::doLocalObjectID(OqaBase* object) {
    OQA_ASSERT(object != nullptr);
    if (bWriting) {
        uint32_t wire = 0;
        if (!objectToIndex.count(object)) {
            wire = static_cast<uint32_t>(nextIndex);
            objectToIndex.emplace(object, nextIndex++);
        }
        doUInt(&wire);
        return;
    }
    uint32_t wire = 0;
    doUInt(&wire);
    if (hasError() || wire == 0) return;
    if (wire <= static_cast<uint32_t>(INT32_MAX) && indexToObject.count(static_cast<int32_t>(wire))) return;
    if (wire != static_cast<uint32_t>(nextIndex)) return setError(kIndexOutOfRange);
    indexToObject.emplace(nextIndex++, object);
}

void LocalPacket::finishRead() {
    if (hasError()) return;
    // A copy: the hooks may create or register further objects.
    std::vector<OqaBase*> objects;
    objects.reserve(indexToObject.size());
    for (const auto& entry : indexToObject) objects.push_back(entry.second);
    for (OqaBase* object : objects) object->netPostReplicate();
    for (OqaBase* object : objects) object->netPostReplicateLate();
}

void LocalPacket::discardCreated() { discardObjects(created); }

void LocalPacket::discardBuilt() {
    std::vector<OqaBase*> live;
    for (const auto& ref : scratchBuilt)
        if (OqaBase* object = ref->get()) live.push_back(object);
    scratchBuilt.clear();
    discardObjects(live);
}

void LocalPacket::discardObjects(const std::vector<OqaBase*>& candidates) {
    // A parentless object goes with its subtree when that subtree holds only
    // candidates; those this packet registered leave the role first.
    // Anything attached to the caller's objects, or holding one, stays for
    // the caller to discard.
    const std::unordered_set<const BasicLink*> mine(candidates.begin(), candidates.end());
    std::vector<OqaBase*> doomed;
    std::vector<OqaBase*> subtree;
    std::vector<BasicLink*> pending;
    for (OqaBase* root : candidates) {
        if (root->parent) continue;
        subtree.clear();
        pending.assign(1, root);
        bool ownedHere = true;
        while (!pending.empty() && ownedHere) {
            BasicLink* link = pending.back();
            pending.pop_back();
            ownedHere = mine.count(link) != 0;
            if (!ownedHere) break;
            subtree.push_back(static_cast<OqaBase*>(link));
            for (BasicLink* child = link->firstChild; child; child = child->next) pending.push_back(child);
        }
        if (ownedHere) doomed.insert(doomed.end(), subtree.begin(), subtree.end());
    }
    if (doomed.empty()) return;
    const std::unordered_set<OqaBase*> gone(doomed.begin(), doomed.end());
    for (auto it = indexToObject.begin(); it != indexToObject.end();)
        it = gone.count(it->second) ? indexToObject.erase(it) : std::next(it);
    NetRole* role = NetRole::getCurrent();
    for (OqaBase* object : doomed)
        if (object->isValidUID()) {
            if (role)
                role->unregisterObject(object);
            else
                object->objectUID = -1;
        }
    // Descendants stand after their ancestors in each subtree's list, so
    // deleting from the back frees leaves first and never recurses deeply.
    // Held by references: a destructor may delete another one of them.
    std::vector<std::unique_ptr<ObjectRef<OqaBase>>> held;
    held.reserve(doomed.size());
    for (OqaBase* object : doomed) {
        held.push_back(std::make_unique<ObjectRef<OqaBase>>(nullptr));
        held.back()->set(object);
    }
    // An object may own others outside its child list (members holding
    // children): those go with it and leave the index table too.
    std::vector<std::pair<int32_t, std::unique_ptr<ObjectRef<OqaBase>>>> others;
    for (const auto& entry : indexToObject) {
        others.emplace_back(entry.first, std::make_unique<ObjectRef<OqaBase>>(nullptr));
        others.back().second->set(entry.second);
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        OqaBase* object = (*it)->get();
        (*it)->set(nullptr);
        delete object;
    }
    for (auto& other : others)
        if (!other.second->get()) indexToObject.erase(other.first);
}

#pragma once
// One static record per registered class: name, class ID, parent, factory.
#include <cstdint>
#include <string>

class RuntimeClassManager;

class RuntimeClass {
public:
    // Creates a default-constructed instance, converted to the root class of its
    // tree (BasicLink* or RPC*) before it becomes a void*.
    typedef void* (*Factory)();

    std::wstring name;
    uint32_t classID;
    int32_t index = -1;
    Factory factory;
    RuntimeClass* nextClass = nullptr;
    RuntimeClass* parentClass;
    // Registered instances of the class and its subclasses that a peer may
    // make this machine hold at once (OQA_LIMIT_PEER_INSTANCES); 0: no limit
    // of its own; NOPEERINSTANCES: none (OQA_NO_PEER_INSTANCES).
    int32_t maxPeerInstances = 0;
    static constexpr int32_t NOPEERINSTANCES = -1;

    // A root class passes its own record as the parent.
    RuntimeClass(const wchar_t* name, uint32_t classID, RuntimeClass* parent, Factory factory);
    // Registers under the hashed name "_" + 8 lowercase hex digits of the ID.
    RuntimeClass(uint32_t classID, RuntimeClass* parent, Factory factory);
    // The same two, adding the record to the given registry instead of the
    // program's one (for tools and tests that keep a registry of their own).
    RuntimeClass(RuntimeClassManager* registry, const wchar_t* name, uint32_t classID, RuntimeClass* parent,
                 Factory factory);
    RuntimeClass(RuntimeClassManager* registry, uint32_t classID, RuntimeClass* parent, Factory factory);
    virtual ~RuntimeClass() = default;

    bool isDerivedFrom(const RuntimeClass* record) const;
    void* createObject() const;
};

// h := 33 * h + c over the wide characters, 32-bit unsigned.
constexpr uint32_t hashClassName(const wchar_t* name) {
    uint32_t h = 0;
    for (; *name; ++name) h = 33u * h + static_cast<uint32_t>(*name);
    return h;
}

// Declares the class record and getRuntimeClass inside the body of a class
// whose base class declares them too; in any other class it does not compile.
#define OQA_DECLARE_CLASS()          \
public:                              \
    static RuntimeClass classRecord; \
    RuntimeClass* getRuntimeClass() const override

// The same in the first class of a hierarchy, which makes getRuntimeClass
// virtual.
#define OQA_DECLARE_ROOT_CLASS()     \
public:                              \
    static RuntimeClass classRecord; \
    virtual RuntimeClass* getRuntimeClass() const

// Registers a class under its own name with the hash of the name as ID.
#define OQA_IMPLEMENT_CLASS(Cls, ParentRecord, FactoryFn)                                  \
    RuntimeClass Cls::classRecord(L## #Cls, hashClassName(L## #Cls), ParentRecord, FactoryFn); \
    RuntimeClass* Cls::getRuntimeClass() const { return &Cls::classRecord; }

// Registers a class under its own name with a stated ID.
#define OQA_IMPLEMENT_CLASS_ID(Cls, ID, ParentRecord, FactoryFn)        \
    RuntimeClass Cls::classRecord(L## #Cls, ID, ParentRecord, FactoryFn); \
    RuntimeClass* Cls::getRuntimeClass() const { return &Cls::classRecord; }

// Registers a class under the hashed name "_xxxxxxxx" of its ID.
#define OQA_IMPLEMENT_HASHED_CLASS(Cls, ID, ParentRecord, FactoryFn)   \
    RuntimeClass Cls::classRecord(ID, ParentRecord, FactoryFn);          \
    RuntimeClass* Cls::getRuntimeClass() const { return &Cls::classRecord; }

// Declares, beside OQA_IMPLEMENT_*, how many registered instances of the
// class a peer may make this machine hold (see RuntimeClass::maxPeerInstances).
#define OQA_LIMIT_PEER_INSTANCES(Cls, Limit) \
    static const int32_t Cls##PeerInstanceLimit = (Cls::classRecord.maxPeerInstances = (Limit))
// Declares a class this machine's own, of which a peer may make none.
#define OQA_NO_PEER_INSTANCES(Cls) OQA_LIMIT_PEER_INSTANCES(Cls, RuntimeClass::NOPEERINSTANCES)

// A root class names itself as its parent.
#define OQA_ROOT(Cls) (&Cls::classRecord)
#define OQA_PARENT(Cls) (&Cls::classRecord)
#define OQA_NO_FACTORY nullptr
// Factory for classes of the BasicLink tree.
#define OQA_LINK_FACTORY(Cls) \
    ([]() -> void* { return static_cast<void*>(static_cast<BasicLink*>(new Cls())); })

#pragma once
// A table of registered classes: each under its name, with its parent and
// a factory.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/rpc/RPC.h"

struct ClassRecordRow {
    RuntimeClass* record;
    const wchar_t* name;
    RuntimeClass* parent;
};

inline void expectClassRecords(std::initializer_list<ClassRecordRow> rows) {
    for (const ClassRecordRow& row : rows) {
        EXPECT_EQ(row.record->name, row.name);
        EXPECT_EQ(row.record->parentClass, row.parent);
        EXPECT_NE(row.record->factory, nullptr) << std::wstring(row.name);
    }
}

// A table of the calls a server sends to every peer: each under its ID,
// aimed at its target class with its number of arguments, run on the
// clients and (unless the row says otherwise) on the server, never
// callable from a client. A row without a record finds it by its ID.
struct CallRecordRow {
    RuntimeClass* record;
    uint32_t id;
    RuntimeClass* target;
    size_t arguments;
    bool bRunsOnServer = true;
};

inline void expectServerCallRecords(std::initializer_list<CallRecordRow> rows) {
    for (const CallRecordRow& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.id);
        RuntimeClass* record = row.record ? row.record : RuntimeClassManager::getInstance()->findClass(row.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->classID, row.id);
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
        std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->bRunsOnServer, row.bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        EXPECT_EQ(call->getTargetClass(), row.target);
        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        EXPECT_EQ(arguments.getChildCount(), row.arguments);
    }
}

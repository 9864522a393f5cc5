#pragma once
// A module's factory: the factory record, a registry of classes with their
// create functions, and instances handed out through queryInterface. It
// announces Unicode class records, so hosts may read them through IPluginFactory3.
#include <vector>

#include "sdk/vst3/Factory.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

// Returns a new object carrying one reference, or null.
using FUnknownCreateFunc = FUnknown* (*)(void* context);

class CPluginFactory : public IPluginFactory3
{
public:
  explicit CPluginFactory(const PFactoryInfo& info);
  virtual ~CPluginFactory();
  CPluginFactory(const CPluginFactory&) = delete;
  CPluginFactory& operator=(const CPluginFactory&) = delete;

  // The three record forms; each fills the others by conversion, texts cut to
  // their fields. False for a null record or function, or an id already taken.
  bool registerClass(const PClassInfo* info, FUnknownCreateFunc createFunc, void* context = nullptr);
  bool registerClass(const PClassInfo2* info, FUnknownCreateFunc createFunc, void* context = nullptr);
  bool registerClass(const PClassInfoW* info, FUnknownCreateFunc createFunc, void* context = nullptr);
  bool isClassRegistered(const FUID& cid) const;
  void removeAllClasses() { mClasses.clear(); }

  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;
  // For a module that keeps its factory: a new reference, or false once the
  // last one went (the factory is on its way out).
  bool addRefIfAlive() { return mRefCount.AddIfAlive(); }

  tresult VST3_CALL getFactoryInfo(PFactoryInfo* info) override;
  int32 VST3_CALL countClasses() override;
  tresult VST3_CALL getClassInfo(int32 index, PClassInfo* info) override;
  // Finds the class, creates it, asks it for iid and drops the creation
  // reference. An exception from the create function answers kInternalError.
  tresult VST3_CALL createInstance(FIDString cid, FIDString iid, void** obj) override;
  tresult VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) override;
  tresult VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) override;
  tresult VST3_CALL setHostContext(FUnknown* context) override;

private:
  struct ClassEntry
  {
    PClassInfo2 info8;
    PClassInfoW info16;
    FUnknownCreateFunc createFunc;
    void* context;
  };
  const ClassEntry* entryAt(int32 index) const;
  bool addEntry(ClassEntry entry, FUnknownCreateFunc createFunc, void* context);

  PFactoryInfo mFactoryInfo;
  std::vector<ClassEntry> mClasses;
  RefCount mRefCount;
};

} // namespace vst3

/*
 * Answers the host's component, processor and controller calls from one object with one reference
 * count. Bus calls find their list through getBusList, parameter calls look up an object in
 * mParameters, and edit gestures go out through the component handler. The host calls initialize
 * first and terminate last; terminate empties the parameters and buses and drops both host
 * references. Processing, state and view creation are placeholders here, which a subclass
 * overrides to become a working effect.
 */
#include "sdk/vst3/helpers/SingleComponentEffect.h"

#include <cstring>

namespace vst3 {

SingleComponentEffect::SingleComponentEffect() = default;

SingleComponentEffect::~SingleComponentEffect()
{
  // Covers an object destroyed without terminate. After terminate both pointers are null, so
  // neither reference is released twice.
  if (mComponentHandler)
    mComponentHandler->release();
  if (mHostContext)
    mHostContext->release();
}

tresult VST3_CALL SingleComponentEffect::queryInterface(const TUID iid, void** obj)
{
  // FUnknown and IPluginBase always answer through the component's entry so
  // that the identity pointer is the same whichever interface asks.
  IComponent* component = this;
  // Each base has its own address inside the object, and the table stores void*, so every cast
  // must happen here, before the type is lost. A plain cast of this to FUnknown would be
  // ambiguous, since several bases lead to it.
  const std::pair<const int8*, void*> table[] = {
      {FUnknown::iid, static_cast<FUnknown*>(component)},
      {IPluginBase::iid, static_cast<IPluginBase*>(component)},
      {IComponent::iid, component},
      {IAudioProcessor::iid, static_cast<IAudioProcessor*>(this)},
      {IEditController::iid, static_cast<IEditController*>(this)},
      {IEditController2::iid, static_cast<IEditController2*>(this)},
      {IConnectionPoint::iid, static_cast<IConnectionPoint*>(this)},
  };
  return QueryFromTable(this, iid, obj, table);
}

uint32 VST3_CALL SingleComponentEffect::addRef() { return mRefCount.Add(); }

uint32 VST3_CALL SingleComponentEffect::release() { return mRefCount.ReleaseOwner(this); }

tresult VST3_CALL SingleComponentEffect::initialize(FUnknown* context)
{
  // main thread
  if (mHostContext)
    return kResultFalse;
  // The held context also marks the object as initialised: while it is set, another initialize is
  // refused, and terminate clears it so that the cycle can start again.
  mHostContext = context;
  if (mHostContext)
    mHostContext->addRef();
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::terminate()
{
  // main thread; a later initialize builds parameters and buses anew.
  mParameters.removeAll();
  // Bus pointers handed out by the add methods belong to these lists, so a subclass must not use
  // them after this point.
  removeAudioBusses();
  removeEventBusses();
  // Going through the setter releases the handler and nulls the pointer in one step; from here on,
  // edit gestures answer kResultFalse.
  setComponentHandler(nullptr);
  if (mHostContext)
  {
    mHostContext->release();
    mHostContext = nullptr;
  }
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::getControllerClassId(TUID) { return kNotImplemented; }

tresult VST3_CALL SingleComponentEffect::setIoMode(IoMode) { return kNotImplemented; }

int32 VST3_CALL SingleComponentEffect::getBusCount(MediaType type, BusDirection dir)
{
  // A type or direction without a list counts as zero buses rather than as an error.
  BusList* list = getBusList(type, dir);
  return list ? list->size() : 0;
}

tresult VST3_CALL SingleComponentEffect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
  BusList* list = getBusList(type, dir);
  Bus* b = list ? list->at(index) : nullptr;
  // One test covers both an unknown list and an index without a bus, and bus is left unwritten in
  // either case.
  if (!b)
    return kInvalidArgument;
  b->getInfo(bus, dir);
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

tresult VST3_CALL SingleComponentEffect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state)
{
  BusList* list = getBusList(type, dir);
  Bus* b = list ? list->at(index) : nullptr;
  if (!b)
    return kInvalidArgument;
  b->setActive(state != 0);
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::setActive(TBool) { return kResultOk; }

tresult VST3_CALL SingleComponentEffect::setState(IBStream*) { return kNotImplemented; }

tresult VST3_CALL SingleComponentEffect::getState(IBStream*) { return kNotImplemented; }

tresult VST3_CALL SingleComponentEffect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                            SpeakerArrangement* outputs, int32 numOuts)
{
  // A null array is accepted when its count is zero, so an effect without inputs can be passed
  // null and 0.
  if (numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
    return kInvalidArgument;
  // Both counts are checked before anything is changed, so a refused request leaves all
  // arrangements as they were. Fewer entries than buses is allowed: with two inputs and numIns 1,
  // bus 0 is set and bus 1 keeps its arrangement.
  if (numIns > mAudioInputs.size() || numOuts > mAudioOutputs.size())
    return kResultFalse;
  for (int32 i = 0; i < numIns; ++i)
    mAudioInputs.at(i)->asAudioBus()->setArrangement(inputs[i]);
  for (int32 i = 0; i < numOuts; ++i)
    mAudioOutputs.at(i)->asAudioBus()->setArrangement(outputs[i]);
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr)
{
  // The type is fixed to kAudio because only audio buses carry a speaker arrangement; asAudioBus
  // below depends on that.
  BusList* list = getBusList(kAudio, dir);
  Bus* b = list ? list->at(index) : nullptr;
  if (!b)
    return kInvalidArgument;
  arr = b->asAudioBus()->getArrangement();
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::canProcessSampleSize(int32 symbolicSampleSize)
{
  return symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

uint32 VST3_CALL SingleComponentEffect::getLatencySamples() { return 0; }

tresult VST3_CALL SingleComponentEffect::setupProcessing(ProcessSetup& setup)
{
  // Asking the virtual method keeps the two answers in step: a subclass that accepts another
  // sample size in canProcessSampleSize gets it accepted here too. A refused set-up leaves the
  // stored one untouched.
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultOk)
    return kResultFalse;
  mProcessSetup = setup;
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::setProcessing(TBool) { return kNotImplemented; }

// The default writes no output, so an effect must override this to produce sound.
tresult VST3_CALL SingleComponentEffect::process(ProcessData&) { return kNotImplemented; }

uint32 VST3_CALL SingleComponentEffect::getTailSamples() { return kNoTail; }

tresult VST3_CALL SingleComponentEffect::setComponentState(IBStream*) { return kNotImplemented; }

int32 VST3_CALL SingleComponentEffect::getParameterCount() { return mParameters.getParameterCount(); }

tresult VST3_CALL SingleComponentEffect::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
  // paramIndex is a position from 0 to getParameterCount() - 1, unlike the ParamID that the other
  // parameter methods take.
  Parameter* p = mParameters.getParameterByIndex(paramIndex);
  if (!p)
    return kResultFalse;
  info = p->getInfo();
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                                               String128 string)
{
  Parameter* p = mParameters.getParameter(id);
  if (!p || !string)
    return kResultFalse;
  p->toString(valueNormalized, string);
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::getParamValueByString(ParamID id, TChar* string,
                                                               ParamValue& valueNormalized)
{
  Parameter* p = mParameters.getParameter(id);
  if (!p || !string)
    return kResultFalse;
  // Text the parameter can't parse answers kResultFalse, the same as an unknown id.
  return p->fromString(string, valueNormalized) ? kResultOk : kResultFalse;
}

ParamValue VST3_CALL SingleComponentEffect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized)
{
  Parameter* p = mParameters.getParameter(id);
  // The return type has no room for an error, so an unknown id gives the value back unconverted;
  // plainParamToNormalized does the same.
  return p ? p->toPlain(valueNormalized) : valueNormalized;
}

ParamValue VST3_CALL SingleComponentEffect::plainParamToNormalized(ParamID id, ParamValue plainValue)
{
  Parameter* p = mParameters.getParameter(id);
  return p ? p->toNormalized(plainValue) : plainValue;
}

ParamValue VST3_CALL SingleComponentEffect::getParamNormalized(ParamID id)
{
  Parameter* p = mParameters.getParameter(id);
  // An unknown id reads as 0.0, which a caller can't tell from a parameter resting at its minimum.
  return p ? p->getNormalized() : 0.0;
}

tresult VST3_CALL SingleComponentEffect::setParamNormalized(ParamID id, ParamValue value)
{
  Parameter* p = mParameters.getParameter(id);
  if (!p)
    return kResultFalse;
  // Stores the value without calling the component handler, so a change that comes from the host
  // is not reported back to it from here.
  p->setNormalized(value);
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::setComponentHandler(IComponentHandler* handler)
{
  // main thread
  if (handler == mComponentHandler)
    return kResultOk;
  // The new handler is referenced before the old one is released, in case the old one holds the
  // last reference that keeps the new one alive.
  if (handler)
    handler->addRef();
  if (mComponentHandler)
    mComponentHandler->release();
  mComponentHandler = handler;
  return kResultOk;
}

// Null tells the host that there is no editor; a subclass with one returns its view here.
IPlugView* VST3_CALL SingleComponentEffect::createView(FIDString) { return nullptr; }

tresult VST3_CALL SingleComponentEffect::setKnobMode(KnobMode mode)
{
  mKnobMode = mode;
  return kResultOk;
}

tresult VST3_CALL SingleComponentEffect::openHelp(TBool) { return kResultFalse; }

tresult VST3_CALL SingleComponentEffect::openAboutBox(TBool) { return kResultFalse; }

tresult VST3_CALL SingleComponentEffect::connect(IConnectionPoint*) { return kResultFalse; }

tresult VST3_CALL SingleComponentEffect::disconnect(IConnectionPoint*) { return kResultFalse; }

tresult VST3_CALL SingleComponentEffect::notify(IMessage*) { return kResultFalse; }

// A gesture is beginEdit, any number of performEdit calls, then endEdit, all with the same id.
tresult SingleComponentEffect::beginEdit(ParamID id)
{
  return mComponentHandler ? mComponentHandler->beginEdit(id) : kResultFalse;
}

tresult SingleComponentEffect::performEdit(ParamID id, ParamValue valueNormalized)
{
  // This only informs the host. The value in mParameters is unchanged, so an editor also calls
  // setParamNormalized to keep the two equal.
  return mComponentHandler ? mComponentHandler->performEdit(id, valueNormalized) : kResultFalse;
}

tresult SingleComponentEffect::endEdit(ParamID id)
{
  return mComponentHandler ? mComponentHandler->endEdit(id) : kResultFalse;
}

bool SingleComponentEffect::isTypeOf(const char* name, bool askBaseClass) const
{
  if (!name)
    return false;
  if (std::strcmp(name, "SingleComponentEffect") == 0)
    return true;
  if (!askBaseClass)
    return false;
  // These names are answered as text and are not C++ bases of this class. So
  // isTypeOf("EditController") is true by default, while isA("EditController") is false because it
  // passes askBaseClass as false.
  for (const char* base : {"EditController", "ComponentBase", "FObject"})
    if (std::strcmp(name, base) == 0)
      return true;
  return false;
}

AudioBus* SingleComponentEffect::addAudioInput(const TChar* name, SpeakerArrangement arr, BusType type, int32 flags)
{
  // The downcast is valid because the bus just built is an AudioBus. The pointer is good until
  // removeAudioBusses or terminate empties the list.
  return static_cast<AudioBus*>(mAudioInputs.add(std::make_unique<AudioBus>(name, type, flags, arr)));
}

AudioBus* SingleComponentEffect::addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType type, int32 flags)
{
  return static_cast<AudioBus*>(mAudioOutputs.add(std::make_unique<AudioBus>(name, type, flags, arr)));
}

EventBus* SingleComponentEffect::addEventInput(const TChar* name, int32 channels, BusType type, int32 flags)
{
  return static_cast<EventBus*>(mEventInputs.add(std::make_unique<EventBus>(name, type, flags, channels)));
}

EventBus* SingleComponentEffect::addEventOutput(const TChar* name, int32 channels, BusType type, int32 flags)
{
  return static_cast<EventBus*>(mEventOutputs.add(std::make_unique<EventBus>(name, type, flags, channels)));
}

void SingleComponentEffect::removeAudioBusses()
{
  mAudioInputs.clear();
  mAudioOutputs.clear();
}

void SingleComponentEffect::removeEventBusses()
{
  mEventInputs.clear();
  mEventOutputs.clear();
}

// The single place that maps type and direction to a member list. Callers must test for null
// before using the result.
BusList* SingleComponentEffect::getBusList(MediaType type, BusDirection dir)
{
  if (type == kAudio)
    return dir == kInput ? &mAudioInputs : dir == kOutput ? &mAudioOutputs : nullptr;
  if (type == kEvent)
    return dir == kInput ? &mEventInputs : dir == kOutput ? &mEventOutputs : nullptr;
  return nullptr;
}

} // namespace vst3

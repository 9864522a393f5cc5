/*
 * Pins the binary values a host and a plug-in must agree on: the 16 bytes of interface ids and the
 * numbers of the result codes. Ids are turned into hex text by one helper, so a mismatch prints
 * readably, and are compared with literal strings or with bytes built by cabi_make_uid from the C
 * header. VST3_COM_COMPATIBLE selects which byte order and which result codes are expected. It is
 * used both in #if and as a plain expression, so it has to be defined with a value.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "abi/Vst3CAbi.h"
#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/ComponentHandler.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Factory.h"
#include "sdk/vst3/HostApplication.h"
#include "sdk/vst3/Message.h"
#include "sdk/vst3/UnitInfo.h"

using namespace vst3;

namespace {

// Reads exactly 16 bytes and needs no terminator, since an id may contain zero bytes anywhere.
std::string Hex(const int8* bytes)
{
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (int i = 0; i < 16; ++i)
  {
    // int8 can be signed, and a negative byte would index digits out of bounds after the shift. As
    // unsigned, 0xE8 is 232, which gives digits 14 and 8, "E8".
    auto b = static_cast<unsigned char>(bytes[i]);
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

// COM order stores the first word, and each 16-bit half of the second, low byte first; the last
// eight bytes stay as written. For IComponent 0xE831FF31 becomes 31FF31E8 and 0xF2D54301 becomes
// D5F20143. FUnknown has zeros in its first eight bytes, so its two strings are equal and only the
// other rows can tell the orders apart.
TEST(InterfaceId, BytesFollowThePlatformOrder)
{
  struct Case
  {
    const char* name;
    const int8* iid;
    const char* windows;
    const char* others;
  };
  const Case cases[] = {
      {"FUnknown", FUnknown::iid, "0000000000000000C000000000000046", "0000000000000000C000000000000046"},
      {"IComponent", IComponent::iid, "31FF31E8D5F20143928EBBEE25697802", "E831FF31F2D54301928EBBEE25697802"},
      {"IAudioProcessor", IAudioProcessor::iid, "993F0442DAB73C45A569E79D9AAEC33D",
       "42043F99B7DA453CA569E79D9AAEC33D"},
      {"IPluginFactory3", IPluginFactory3::iid, "ABA2554523C1574E9B12291036878931",
       "4555A2ABC1234E579B12291036878931"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Hex(c.iid), VST3_COM_COMPATIBLE ? c.windows : c.others) << c.name;
}

// Each id against its four published words, turned into bytes by the C
// harness's own code rather than ours.
TEST(InterfaceId, EveryInterfaceMatchesItsPublishedWords)
{
  struct Case
  {
    const char* name;
    const int8* iid;
    // The id as four 32-bit words, most significant digit first, independent of the platform's
    // byte order.
    uint32 l1, l2, l3, l4;
  };
  const Case cases[] = {
      {"FUnknown", FUnknown::iid, 0x00000000, 0x00000000, 0xC0000000, 0x00000046},
      {"IPluginFactory", IPluginFactory::iid, 0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F},
      {"IPluginFactory2", IPluginFactory2::iid, 0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB},
      {"IPluginFactory3", IPluginFactory3::iid, 0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931},
      {"IPluginBase", IPluginBase::iid, 0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625},
      {"IComponent", IComponent::iid, 0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802},
      {"IAudioProcessor", IAudioProcessor::iid, 0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D},
      {"IProcessContextRequirements", IProcessContextRequirements::iid, 0x2A654303, 0xEF764E3D, 0x95B5FE83,
       0x730EF6D0},
      {"IEditController", IEditController::iid, 0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E},
      {"IEditController2", IEditController2::iid, 0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038},
      {"IConnectionPoint", IConnectionPoint::iid, 0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1},
      {"IMessage", IMessage::iid, 0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613},
      {"IAttributeList", IAttributeList::iid, 0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4},
      {"IUnitInfo", IUnitInfo::iid, 0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1},
      {"IMidiMapping", IMidiMapping::iid, 0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5},
      {"IPlugView", IPlugView::iid, 0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29},
      {"IPlugFrame", IPlugFrame::iid, 0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3},
      {"IPlugViewContentScaleSupport", IPlugViewContentScaleSupport::iid, 0x65ED9690, 0x8AC44525, 0x8AADEF7A,
       0x72EA703F},
      {"IComponentHandler", IComponentHandler::iid, 0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6},
      {"IComponentHandler2", IComponentHandler2::iid, 0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC},
      {"IComponentHandler3", IComponentHandler3::iid, 0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB},
      {"IContextMenu", IContextMenu::iid, 0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D},
      {"IHostApplication", IHostApplication::iid, 0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5},
      {"IBStream", IBStream::iid, 0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B},
      {"IParameterChanges", IParameterChanges::iid, 0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D},
      {"IParamValueQueue", IParamValueQueue::iid, 0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA},
      {"IEventList", IEventList::iid, 0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44},
  };
  // Collects the ids met so far. insert() reports false in .second for a repeated id, which also
  // catches a row pasted twice with the wrong words on both sides.
  std::set<std::string> seen;
  for (const auto& c : cases)
  {
    char expected[16];
    cabi_make_uid(c.l1, c.l2, c.l3, c.l4, expected);
    EXPECT_EQ(Hex(c.iid), Hex(expected)) << c.name;
    EXPECT_TRUE(seen.insert(Hex(c.iid)).second) << c.name << " shares its id";
  }
}

// The text comparison is needed beside the round trip: if both conversions shared the same wrong
// order, the round trip would still succeed.
TEST(InterfaceId, FUIDRoundTripsThroughTUID)
{
  FUID id(0xF2AEE70D, 0x00DE4F4E, 0x546B7672, 0x546B6876);
  TUID raw;
  id.ToTUID(raw);
  EXPECT_EQ(FUID::FromTUID(raw), id);
  EXPECT_EQ(Hex(raw), VST3_COM_COMPATIBLE ? "0DE7AEF2DE004E4F546B7672546B6876" : "F2AEE70D00DE4F4E546B7672546B6876");
  // Differs from id only in the lowest bit of the last word, so equality has to take in the final
  // byte.
  EXPECT_FALSE(FUID::FromTUID(raw) == FUID(0xF2AEE70D, 0x00DE4F4E, 0x546B7672, 0x546B6877));
}

TEST(ResultCode, ValuesFollowThePlatform)
{
#if VST3_COM_COMPATIBLE
  // These codes have their top bit set and are negative as a signed tresult; the cast compares the
  // bit pattern with the unsigned literal.
  EXPECT_EQ(static_cast<uint32>(kNoInterface), 0x80004002u);
  EXPECT_EQ(static_cast<uint32>(kNotImplemented), 0x80004001u);
  EXPECT_EQ(static_cast<uint32>(kInvalidArgument), 0x80070057u);
  EXPECT_EQ(static_cast<uint32>(kInternalError), 0x80004005u);
  EXPECT_EQ(static_cast<uint32>(kNotInitialized), 0x8000FFFFu);
  EXPECT_EQ(static_cast<uint32>(kOutOfMemory), 0x8007000Eu);
#else
  // The two arrays are paired by position and count up from -1. A new code needs an entry in both
  // and a higher loop bound.
  const tresult expected[] = {-1, 0, 1, 2, 3, 4, 5, 6};
  const tresult actual[] = {kNoInterface,   kResultOk,      kResultFalse,    kInvalidArgument,
                            kNotImplemented, kInternalError, kNotInitialized, kOutOfMemory};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(actual[i], expected[i]) << i;
#endif
  // These three hold in both branches, so they stand outside the #if.
  EXPECT_EQ(kResultOk, 0);
  EXPECT_EQ(kResultTrue, kResultOk);
  EXPECT_EQ(kResultFalse, 1);
}

} // namespace

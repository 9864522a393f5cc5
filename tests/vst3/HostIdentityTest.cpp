// The host's name as the wrapper reads it at initialisation: 128 UTF-16
// units that need not end in a terminator.
#include <gtest/gtest.h>

#include <string>

#include "sdk/vst3/helpers/HostApplication.h"
#include "tests/plugin/PluginTestSupport.h"

namespace {

using namespace vst3;

TEST(HostIdentity, HostNameFillingTheWholeFieldIsCut)
{
  struct Case
  {
    std::u16string name;
    bool fillsWholeField;
    EHostId id;
  };
  const std::u16string pad122(122, u'x');
  const Case cases[] = {
      // The key in the last six units of a full field is read...
      {pad122 + u"Reaper", true, kHostIdReaper},
      // ...and nothing past the field is: these hosts hand over only its 128 units.
      {pad122 + u"xxxxxxReaper", true, kHostIdUnknown},
      {std::u16string(200, u'A'), true, kHostIdUnknown},
      {u"Reaper", false, kHostIdReaper},
  };
  for (const Case& c : cases)
  {
    PlugPtr plug(new TarvikHalvane(IFxInstanceInfo{}));
    HostApplication host(c.name);
    host.setFillsWholeField(c.fillsWholeField);
    ASSERT_EQ(plug->initialize(&host), kResultOk);
    EXPECT_EQ(plug->GetHostId(), c.id) << c.name.size() << " units";
    EXPECT_EQ(plug->getParameterCount(), 13);
    plug->terminate();
  }
}

} // namespace

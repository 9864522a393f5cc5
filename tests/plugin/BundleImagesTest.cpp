// The Linux bundle carries its editor images and finds them from the file
// it was loaded from, wherever it lies.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugin/EditorImages.h"
#include "tests/plugin/PluginTestSupport.h"

namespace
{
namespace fs = std::filesystem;

std::string FileBytes(const fs::path& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

const EditorImage kImages[] = {kBackgroundImage, kBlackKnobImage,  kFaderHandleImage,
                               kMeterImage,      kYellowKnobImage, kRoomSelectorImage};

TEST(Bundle, CarriesTheSixImagesInItsResources)
{
  const fs::path resources = fs::path(HALVANE_VST3_MODULE) / "Contents" / "Resources";
  for (const EditorImage& image : kImages)
  {
    const std::string name = fs::path(image.mFileName).filename().string();
    SCOPED_TRACE(name);
    const std::string source = FileBytes(fs::path(HALVANE_EDITOR_IMAGE_FOLDER) / name);
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(FileBytes(resources / name), source);
  }
}

// The bytes of every section loaded with an ELF module (code and data, not
// the debugging sections a debugger reads from the file).
std::string LoadedBytes(const std::string& file)
{
  const std::string bytes = FileBytes(file);
  std::string loaded;
  if (bytes.size() < sizeof(Elf64_Ehdr))
    return loaded;
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  for (int i = 0; i < header.e_shnum; ++i)
  {
    const size_t at = header.e_shoff + static_cast<size_t>(i) * header.e_shentsize;
    if (at + sizeof(Elf64_Shdr) > bytes.size())
      break;
    Elf64_Shdr section;
    std::memcpy(&section, bytes.data() + at, sizeof section);
    if ((section.sh_flags & SHF_ALLOC) && section.sh_type != SHT_NOBITS && section.sh_offset + section.sh_size <= bytes.size())
      loaded.append(bytes, section.sh_offset, section.sh_size);
  }
  return loaded;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(Bundle, ModuleNamesNoFolderOfTheBuildMachine)
{
  if (kSanitized)
    GTEST_SKIP() << "a sanitizer build keeps every source file's path for its reports";
  const std::string module = (fs::path(HALVANE_VST3_MODULE) / "Contents" / "x86_64-linux" / "TarvikHalvane.so").string();
  const std::string loaded = LoadedBytes(module);
  ASSERT_GT(loaded.size(), 100000u);
  for (const char* folder : {HALVANE_SOURCE_DIR, HALVANE_BINARY_DIR})
    EXPECT_EQ(loaded.find(folder), std::string::npos) << folder;
}

struct ProbePicture
{
  int mMissing = -1;
  std::vector<uint32_t> mPixels;
};

// Loads the probe bundle copied to folder and draws its editor.
ProbePicture DrawFromCopy(const fs::path& bundle)
{
  ProbePicture picture;
  const fs::path module = bundle / "Contents" / "x86_64-linux" / "EditorProbe.so";
  void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(handle, nullptr) << dlerror();
  if (!handle)
    return picture;
  using Probe = int (*)(uint32_t*, int);
  auto probe = reinterpret_cast<Probe>(dlsym(handle, "HalvaneProbeEditor"));
  EXPECT_NE(probe, nullptr);
  if (probe)
  {
    picture.mPixels.assign(630 * 465, 0);
    picture.mMissing = probe(picture.mPixels.data(), static_cast<int>(picture.mPixels.size()));
  }
  dlclose(handle);
  return picture;
}

TEST(Bundle, CopiedAwayDrawsTheEditorFromItsOwnImages)
{
  const fs::path work = fs::path(::testing::TempDir()) / ("halvane-bundle-" + std::to_string(getpid()));
  fs::remove_all(work);
  // Two copies at two paths, so each is loaded afresh: one whole, one whose
  // images were taken away (the source tree's stay where they are, and
  // must not be what the module reads).
  const fs::path whole = work / "whole" / "EditorProbe.vst3";
  const fs::path bare = work / "bare" / "EditorProbe.vst3";
  for (const fs::path& to : {whole, bare})
  {
    fs::create_directories(to.parent_path());
    fs::copy(HALVANE_PROBE_BUNDLE, to, fs::copy_options::recursive);
  }
  fs::remove_all(bare / "Contents" / "Resources");

  const ProbePicture withImages = DrawFromCopy(whole);
  const ProbePicture without = DrawFromCopy(bare);
  fs::remove_all(work);

  // The same editor drawn here from the source images.
  PlugPtr plug(new TarvikHalvane(IFxInstanceInfo{}));
  plug->LoadPresetSlot(0);
  IGraphicsHeadless* g = HeadlessEditor(*plug);
  ASSERT_TRUE(plug->MissingEditorImages().empty());
  g->MarkAllControlsChanged();
  g->Tick();
  const std::vector<uint32_t> expected(g->CanvasPixels(), g->CanvasPixels() + 630 * 465);

  EXPECT_EQ(withImages.mMissing, 0);
  EXPECT_TRUE(withImages.mPixels == expected) << "the copied bundle drew another picture";
  EXPECT_EQ(without.mMissing, 6);
  ASSERT_EQ(without.mPixels.size(), expected.size());
  // Without its background the editor shows the cleared canvas nearly everywhere.
  size_t same = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    same += without.mPixels[i] == expected[i];
  EXPECT_LT(same, expected.size() / 10);
}
} // namespace

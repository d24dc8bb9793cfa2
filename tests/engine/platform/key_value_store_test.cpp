/*
 * Drives a key-value store against a real file in a temporary folder: values go in, Save writes
 * them, and another store built on the same path shows what reached the disk. The store reads its
 * file while it is being constructed, so a test that needs given contents writes them first, and a
 * LogCapture meant to see load messages has to exist before the store. Changes stay in memory
 * until Save.
 */
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/key_value_store.h"
#include "tests/support/not_a_file.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tovel::Engine {
namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    std::string FileText() const {
        std::string text;
        ReadWholeFile(m_file, text);
        return text;
    }
    // ASSERT_TRUE leaves just this helper, which is why it returns void; the calling test is
    // marked as failed but carries on.
    void WriteFile(std::string_view text) const { ASSERT_TRUE(WriteFileAtomically(m_file, text)); }

    Testing::TempFolder m_folder;
    // Must stay below m_folder: members are initialised in declaration order and this one uses the
    // folder.
    std::filesystem::path m_file = m_folder / "preferences.json";
};

// The inner scope ends the first store before the second is built, so the values can only come
// from the file.
TEST_F(KeyValueStoreTest, ValuesKeepTheirTypeThroughTheFile) {
    {
        KeyValueStore store(m_file);
        store.SetInt("lives", -3);
        // 2147483647 has no exact float, so a detour through float would bring back a different
        // number.
        store.SetInt("big", std::numeric_limits<std::int32_t>::max());
        // 0.1 has no exact binary form and the check below is for equality, so the text must hold
        // enough digits to give back the same float.
        store.SetFloat("volume", 0.1f);
        store.SetFloat("whole", 2.0f);
        store.SetString("name", "Zo\u00E9 \"the\" gardener\n");
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    LogCapture log;
    const KeyValueStore reloaded(m_file);
    EXPECT_EQ(reloaded.GetInt("lives"), -3);
    EXPECT_EQ(reloaded.GetInt("big"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(reloaded.GetFloat("volume"), 0.1f);
    EXPECT_EQ(reloaded.GetFloat("whole"), 2.0f);
    EXPECT_EQ(reloaded.GetInt("whole", 7), 7) << "a float stored as 2 is still a float";
    EXPECT_EQ(reloaded.GetString("name"), "Zo\u00E9 \"the\" gardener\n");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(KeyValueStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
    KeyValueStore store(m_file);
    store.SetInt("a", 5);
    store.SetFloat("b", 1.5f);
    store.SetString("c", "text");
    EXPECT_EQ(store.GetFloat("a", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("a", "none"), "none");
    EXPECT_EQ(store.GetInt("b", 9), 9);
    EXPECT_EQ(store.GetInt("c", 9), 9);
    EXPECT_EQ(store.GetInt("missing", 4), 4);
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("missing"));

    // A key holds one value of one type. If the old int stayed beside the text, GetInt would still
    // answer 5.
    store.SetString("a", "now text");
    EXPECT_EQ(store.GetInt("a", 0), 0) << "setting another type replaces the value";
    EXPECT_EQ(store.GetString("a"), "now text");
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllReachTheFileAtSave) {
    KeyValueStore store(m_file);
    store.SetInt("keep", 1);
    store.SetInt("drop", 2);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("drop");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("drop"));
    ASSERT_TRUE(store.Save());
    // A temporary store reads the file afresh, so this looks at the disk and not at what the first
    // store remembers.
    EXPECT_FALSE(KeyValueStore(m_file).HasKey("drop"));
    EXPECT_TRUE(KeyValueStore(m_file).HasKey("keep"));

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("keep"));
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(KeyValueStore(m_file).HasKey("keep"));
}

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreWithoutComplaint) {
    LogCapture log;
    const KeyValueStore store(m_file);
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(m_file)) << "reading alone creates no file";
}

TEST_F(KeyValueStoreTest, DamagedFileIsReadAsEmptyAndKeptUntilAnExplicitSave) {
    for (const std::string_view damaged : {"{\"int\": {\"a\": 1", "[1, 2, 3]", "\x01\x02garbage"}) {
        SCOPED_TRACE(damaged);
        WriteFile(damaged);
        LogCapture log;
        {
            KeyValueStore store(m_file);
            EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));
            // The first damaged text does contain an "a" with the value 1; a partly parsed file
            // must not let it through.
            EXPECT_FALSE(store.HasKey("a"));
            // The store is destroyed with this change pending, so the comparison below also covers
            // the destructor.
            store.SetInt("a", 2);
        }
        EXPECT_EQ(FileText(), damaged) << "neither reading nor an unsaved change overwrites it";

        KeyValueStore store(m_file);
        store.SetInt("a", 2);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(KeyValueStore(m_file).GetInt("a"), 2);
    }
}

TEST_F(KeyValueStoreTest, BadEntriesAreSkippedAndTheRestKept) {
    // 5000000000 is above the int32 limit of 2147483647, 1e300 is above the float limit of about
    // 3.4e38, and 1.5 would lose its fraction as an int.
    WriteFile(R"({
        "int": {"ok": 4, "fraction": 1.5, "huge": 5000000000, "text": "x"},
        "float": {"f": 2, "bad": "y", "tooBig": 1e300},
        "string": {"s": "hello", "n": 3},
        "unknown": {"ignored": 1}
    })");
    LogCapture log;
    const KeyValueStore store(m_file);
    EXPECT_EQ(store.GetInt("ok"), 4);
    EXPECT_EQ(store.GetFloat("f"), 2.0f) << "an integer written by hand in the float section";
    EXPECT_EQ(store.GetString("s"), "hello");
    // The key is searched for in quotes, so that a short one such as n does not match a letter of
    // some other word.
    for (const char* key : {"fraction", "huge", "text", "bad", "tooBig", "n"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(log.Contains(std::string("\"") + key + "\"", LogLevel::Warning)) << key;
    }
}

TEST_F(KeyValueStoreTest, SectionOfTheWrongShapeIsIgnored) {
    WriteFile(R"({"int": [1, 2], "string": {"s": "kept"}})");
    LogCapture log;
    const KeyValueStore store(m_file);
    EXPECT_EQ(store.GetString("s"), "kept");
    EXPECT_TRUE(log.Contains("\"int\" is not an object", LogLevel::Error));
}

// JSON has no notation for NaN or infinity, so such a value is refused when it is set. The capture
// starts after the valid call, so the count covers the two refusals.
TEST_F(KeyValueStoreTest, NonFiniteFloatIsRefused) {
    KeyValueStore store(m_file);
    store.SetFloat("v", 0.5f);
    LogCapture log;
    store.SetFloat("v", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("w", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("v"), 0.5f);
    EXPECT_FALSE(store.HasKey("w"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(KeyValueStoreTest, FailedSaveReportsFailureAndKeepsTheValues) {
    // A regular file where the folder should be: no permission trick, so it fails even as root.
    WriteFile("not a folder");
    KeyValueStore store(m_file / "preferences.json");
    store.SetInt("a", 1);
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains("Preferences could not be saved", LogLevel::Error));
    // The values have not reached a file, so they still count as unsaved.
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(KeyValueStoreTest, TextThatIsNotUtf8IsSavedWithoutFailing) {
    KeyValueStore store(m_file);
    // The byte FF never occurs in UTF-8. U+FFFD takes its place, so this string does not come back
    // unchanged.
    store.SetString("bytes", "ok\xFF");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore(m_file).GetString("bytes"), "ok\uFFFD");
}

TEST_F(KeyValueStoreTest, FileIsReadableJsonWithOneSectionPerType) {
    KeyValueStore store(m_file);
    store.SetFloat("volume", 0.1f);
    store.SetInt("sound", 1);
    ASSERT_TRUE(store.Save());
    // The whole text is pinned: an empty section is still written, and 0.1f appears as 0.1, not as
    // 0.10000000149011612, its value widened to double.
    EXPECT_EQ(FileText(), "{\n"
                          "  \"float\": {\n"
                          "    \"volume\": 0.1\n"
                          "  },\n"
                          "  \"int\": {\n"
                          "    \"sound\": 1\n"
                          "  },\n"
                          "  \"string\": {}\n"
                          "}\n");
}

// A folder named like the preferences file used to end the game at every launch.
TEST_F(KeyValueStoreTest, SomethingThatIsNotAFileGivesEmptyPreferencesAndAMessage) {
    for (const Testing::NotAFile kind : Testing::AllNotAFiles) {
        Testing::PutNotAFile(m_file, kind);
        LogCapture log;
        KeyValueStore store(m_file);
        EXPECT_FALSE(store.HasKey("sound")) << Testing::Describe(kind);
        EXPECT_TRUE(log.Contains("Preferences file " + m_file.string() + " cannot be read",
                                 LogLevel::Error))
            << Testing::Describe(kind);
    }
}

} // namespace
} // namespace Tovel::Engine

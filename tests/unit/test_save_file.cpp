#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/ini.hpp"
#include "engine/save_file.hpp"

namespace fs = std::filesystem;
using vel::SaveFile;

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-save-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root;
};

} // namespace

TEST_F(SaveFileTest, MissingFolderIsCreatedAndAFreshFolderReadsDefaults) {
    SaveFile save(root + "/a/b/c");
    EXPECT_TRUE(fs::is_directory(root + "/a/b/c"));
    EXPECT_EQ(save.dir(), root + "/a/b/c");
    EXPECT_EQ(save.path(), root + "/a/b/c/savedata.ini");

    EXPECT_EQ(save.read("score_section", "current_lives", 7), 7);
    EXPECT_EQ(save.read_raw("score_section", "current_lives"), std::nullopt);
    EXPECT_TRUE(save.entries().empty());
    {
        SaveFile::Session s = save.open();
        EXPECT_EQ(s.read("color_section", "color_scheme3", 2), 2);
    }
    EXPECT_FALSE(fs::exists(save.path()));  // reading never creates the file
}

TEST_F(SaveFileTest, WritesAPlainFileThatReadsBack) {
    SaveFile save(root);
    EXPECT_TRUE(save.write("score_section", "best_score", 12));
    EXPECT_TRUE(save.write("score_section", "saved_date", 46378.523611111));
    EXPECT_TRUE(save.write("sound_section", "playing", 1));
    EXPECT_EQ(read_text(save.path()),
              "[score_section]\n"
              "best_score=12\n"
              "saved_date=46378.523611111\n"
              "\n"
              "[sound_section]\n"
              "playing=1\n");
    EXPECT_EQ(save.read("score_section", "best_score", 0), 12);
    EXPECT_EQ(save.read("score_section", "saved_date", 0), 46378.523611111);
    EXPECT_EQ(save.read_raw("sound_section", "playing"), "1");
    EXPECT_FALSE(fs::exists(save.path() + ".tmp"));
}

TEST_F(SaveFileTest, GarbledValuesAndFilesReadAsDefaults) {
    SaveFile save(root);
    const char* files[] = {
        "[score_section]\nbest_score=abc\n",
        "[score_section]\nbest_score=\n",
        "[score_section]\nbest_score=12abc\n",
        "[score_section]\nbest_score=nan\n",
        "[score_section]\nbest_sc",
        "[score_sec",
        "[sound_section]\nbest_score=12\n",
        "\x01\x02\xff\xfe garbage \x00\x00",
    };
    for (const char* text : files) {
        write_text(save.path(), text);
        EXPECT_EQ(save.read("score_section", "best_score", 5), 5) << text;
    }
    // A file that holds only the gems: every other key takes its default.
    write_text(save.path(), "[score_section]\nhard_currency=120\n");
    SaveFile::Session s = save.open();
    EXPECT_EQ(s.read("score_section", "hard_currency", 0), 120);
    EXPECT_EQ(s.read("score_section", "current_lives", 7), 7);
    EXPECT_EQ(s.read("color_section", "color_scheme1", 1), 1);
}

TEST_F(SaveFileTest, AFolderInPlaceOfTheFileReadsDefaultsAndRefusesWrites) {
    SaveFile save(root);
    fs::create_directory(save.path());
    EXPECT_EQ(save.read("score_section", "best_score", 3), 3);
    EXPECT_FALSE(save.write("score_section", "best_score", 4));  // the rename itself fails
    EXPECT_TRUE(fs::is_directory(save.path()));
    EXPECT_FALSE(fs::exists(save.path() + ".tmp"));
}

TEST_F(SaveFileTest, WritingKeepsTheLinesItDoesNotChange) {
    SaveFile save(root);
    write_text(save.path(),
               "\xEF\xBB\xBF; my notes\r\n"
               "[score_section]\r\n"
               "best_score = \"40\"\r\n"
               "mystery_key = what\r\n"
               "not a key\r\n"
               "\r\n"
               "[modded]\r\n"
               "speed=11\r\n");
    save.write("score_section", "best_score", 41);
    save.write("score_section", "hard_currency", 3);
    EXPECT_EQ(read_text(save.path()),
              "; my notes\n"
              "[score_section]\n"
              "best_score=41\n"
              "mystery_key = what\n"
              "not a key\n"
              "hard_currency=3\n"
              "\n"
              "[modded]\n"
              "speed=11\n");
}

TEST_F(SaveFileTest, SessionReadsOnceAndWritesOnceAtClose) {
    SaveFile save(root);
    int renames = 0;
    save.rename_fn = [&](const char* from, const char* to) { ++renames; return std::rename(from, to); };
    save.write("score_section", "current_lives", 7);
    ASSERT_EQ(renames, 1);

    {
        SaveFile::Session s = save.open();
        write_text(save.path(), "[score_section]\ncurrent_lives=1\n");  // not seen: read at open
        EXPECT_EQ(s.read("score_section", "current_lives", 0), 7);
        s.write("score_section", "current_mission", 12);
        s.write("score_section", "current_lives", 6);
        EXPECT_EQ(s.read("score_section", "current_lives", 0), 6);  // writes are seen by reads
        EXPECT_EQ(read_text(save.path()), "[score_section]\ncurrent_lives=1\n");  // nothing yet
        EXPECT_EQ(renames, 1);
    }  // the destructor closes
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(save.read("score_section", "current_lives", 0), 6);
    EXPECT_EQ(save.read("score_section", "current_mission", 0), 12);

    // Writing what is already there, or writing after close, touches nothing.
    SaveFile::Session s = save.open();
    s.write("score_section", "current_lives", 6);
    EXPECT_TRUE(s.close());
    s.write("score_section", "current_lives", 2);
    EXPECT_TRUE(s.close());
    EXPECT_EQ(s.read("score_section", "current_lives", -1), -1);
    EXPECT_EQ(renames, 2);
    EXPECT_EQ(save.read("score_section", "current_lives", 0), 6);
}

TEST_F(SaveFileTest, FailedRenameLeavesTheOldFileWholeAndNoTempFile) {
    SaveFile save(root);
    const std::string old_text = "; keep\n[score_section]\nhard_currency=120\ncurrent_lives=3\n";
    write_text(save.path(), old_text);

    save.rename_fn = [](const char*, const char*) { errno = EACCES; return -1; };
    {
        SaveFile::Session s = save.open();
        s.write("score_section", "hard_currency", 20);
        s.write("score_section", "campaign_available", 1);
        EXPECT_FALSE(s.close());
    }
    EXPECT_FALSE(save.write("score_section", "current_lives", 2));
    EXPECT_EQ(read_text(save.path()), old_text);
    EXPECT_FALSE(fs::exists(save.path() + ".tmp"));
    EXPECT_EQ(save.read("score_section", "hard_currency", 0), 120);

    save.rename_fn = [](const char* from, const char* to) { return std::rename(from, to); };
    EXPECT_TRUE(save.write("score_section", "current_lives", 2));
    EXPECT_EQ(save.read("score_section", "current_lives", 0), 2);
    EXPECT_EQ(save.read("score_section", "hard_currency", 0), 120);
}

// A writer killed at any moment leaves either the file before its write or the file after
// it, never a mix: all keys hold the same generation and the unknown lines are all there.
TEST_F(SaveFileTest, KilledWriterLeavesTheOldOrTheNewFile) {
    constexpr int kKeys = 40;
    constexpr int kKills = 200;
    SaveFile save(root);
    // A long comment makes the file big enough for a kill to land inside a write.
    const std::string padding = "; " + std::string(200000, 'x') + "\n";
    std::string initial = "; generation file\n" + padding + "[score_section]\n";
    for (int k = 0; k < kKeys; ++k) initial += "k" + std::to_string(k) + "=0\n";
    initial += "[extras]\nnote = kept\n";
    write_text(save.path(), initial);

    // Time one write of this file, so that the kills spread over a few whole writes
    // (reading, writing the temp file, flushing, renaming) whatever the disk's speed.
    auto time_write = [&](const std::string& dir) {
        SaveFile probe(dir);
        write_text(probe.path(), initial);
        auto start = std::chrono::steady_clock::now();
        SaveFile::Session s = probe.open();
        for (int k = 0; k < kKeys; ++k) s.write("score_section", "k" + std::to_string(k), 1);
        s.close();
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    };
    const auto one_write = time_write(root + "/probe");

    std::random_device rd;
    const unsigned seed = rd();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> delay_us(0, std::max<long>(1000, 4 * one_write.count()));

    double last = 0;
    for (int i = 0; i < kKills; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SaveFile writer(root);
            for (;;) {
                SaveFile::Session s = writer.open();
                double next = s.read("score_section", "k0", -1000) + 1;
                for (int k = 0; k < kKeys; ++k) s.write("score_section", "k" + std::to_string(k), next);
                s.close();
            }
        }
        usleep(static_cast<useconds_t>(delay_us(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));

        vel::IniDoc doc(read_text(save.path()));
        std::optional<double> gen = vel::parse_number(doc.get("score_section", "k0").value_or(""));
        ASSERT_TRUE(gen.has_value()) << "after kill " << i;
        for (int k = 1; k < kKeys; ++k)
            ASSERT_EQ(doc.get("score_section", "k" + std::to_string(k)), vel::format_number(*gen))
                << "after kill " << i << ", key " << k;
        ASSERT_EQ(doc.get("extras", "note"), "kept") << "after kill " << i;
        ASSERT_NE(read_text(save.path()).find(padding), std::string::npos) << "after kill " << i;
        ASSERT_GE(*gen, last) << "after kill " << i;
        last = *gen;
    }
    EXPECT_GT(last, 0) << "the writer never finished a write";
}

#ifndef VELMORA_TEST_DIR
#define VELMORA_TEST_DIR "tests"
#endif

// Python's configparser, an outside reader, must read our files as we do.
TEST_F(SaveFileTest, PythonConfigparserReadsWhatWeWrite) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
    const std::string script = std::string(VELMORA_TEST_DIR) + "/oracle/read_ini.py";
    ASSERT_TRUE(fs::exists(script)) << script;

    SaveFile save(root);
    // Start from a file another tool wrote: BOM, CRLF, comments, spacing, quotes, extra section.
    write_text(save.path(),
               "\xEF\xBB\xBF# hand edited\r\n"
               "[score_section]\r\n"
               "hard_currency = \"120\"\r\n"
               "tutorial = 0\r\n"
               "\r\n"
               "[extras]\r\n"
               "; a comment\r\n"
               "note = two words\r\n");
    {
        SaveFile::Session s = save.open();
        s.write("score_section", "hard_currency", 95);
        s.write("score_section", "best_score", 12);
        s.write("score_section", "saved_date", 46378.523611111);
        s.write("score_section", "odd", -3.25);
        s.write("color_section", "color_scheme13", 2);
        s.write("sound_section", "playing", 0);
    }

    std::string command = "python3 '" + script + "' '" + save.path() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

    EXPECT_EQ(output,
              "score_section/hard_currency=95\n"
              "score_section/tutorial=0\n"
              "score_section/best_score=12\n"
              "score_section/saved_date=46378.523611111\n"
              "score_section/odd=-3.25\n"
              "extras/note=two words\n"
              "color_section/color_scheme13=2\n"
              "sound_section/playing=0\n");
    std::string ours;
    for (const auto& [section, key, value] : save.entries()) ours += section + "/" + key + "=" + value + "\n";
    EXPECT_EQ(ours, output);
}

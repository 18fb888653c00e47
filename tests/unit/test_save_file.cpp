#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/ini.hpp"
#include "engine/save_file.hpp"
#include "headless_game.hpp"

namespace fs = std::filesystem;
using vel::FileStep;
using vel::SaveFile;
using vel::test::read_text;
using vel::test::write_text;

namespace {

// The names in `dir` other than savedata.ini, sorted: what a write may have left behind.
std::string others_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "savedata.ini") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

class SaveFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(root.empty()); }
    vel::test::TempDir temp{"save"};
    const std::string root = temp.path;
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
    EXPECT_EQ(others_in(root), "");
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
    save.fault_fn = [&](FileStep step) { renames += step == FileStep::rename; return 0; };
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

// The web build copies the folder to the browser's storage after each write that landed.
TEST_F(SaveFileTest, StoredHookRunsOnlyAfterAWriteThatReachedTheFile) {
    SaveFile save(root);
    std::vector<std::string> seen;
    save.on_stored = [&] { seen.push_back(read_text(save.path())); };
    EXPECT_TRUE(save.write("score_section", "best_score", 4));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("best_score=4"), std::string::npos) << "the hook ran before the file was in place";
    EXPECT_TRUE(save.write("score_section", "best_score", 4));   // unchanged: nothing written
    { SaveFile::Session s = save.open(); s.read("score_section", "best_score", 0); }
    EXPECT_EQ(seen.size(), 1u);
    save.fault_fn = [](FileStep step) { return step == FileStep::rename ? EACCES : 0; };
    EXPECT_FALSE(save.write("score_section", "best_score", 5));
    EXPECT_EQ(seen.size(), 1u) << "a failed write is not copied anywhere";
}

TEST_F(SaveFileTest, FailedRenameLeavesTheOldFileWholeAndNoTempFile) {
    SaveFile save(root);
    const std::string old_text = "; keep\n[score_section]\nhard_currency=120\ncurrent_lives=3\n";
    write_text(save.path(), old_text);

    save.fault_fn = [](FileStep step) { return step == FileStep::rename ? EACCES : 0; };
    {
        SaveFile::Session s = save.open();
        s.write("score_section", "hard_currency", 20);
        s.write("score_section", "campaign_available", 1);
        EXPECT_FALSE(s.close());
    }
    EXPECT_FALSE(save.write("score_section", "current_lives", 2));
    EXPECT_EQ(read_text(save.path()), old_text);
    EXPECT_EQ(others_in(root), "");
    EXPECT_EQ(save.read("score_section", "hard_currency", 0), 120);

    save.fault_fn = nullptr;
    EXPECT_TRUE(save.write("score_section", "current_lives", 2));
    EXPECT_EQ(save.read("score_section", "current_lives", 0), 2);
    EXPECT_EQ(save.read("score_section", "hard_currency", 0), 120);
}

namespace {

// A save file a player would hate to lose, with a long comment so that reading it takes
// more than one chunk (and an I/O error can strike part-way).
std::string precious_file() {
    return "; " + std::string(150000, 'n') + "\n"
           "[score_section]\n"
           "hard_currency=480\n"
           "best_score=37\n"
           "current_mission=22\n"
           "campaign_available=1\n"
           "mission_toggled=1\n"
           "\n"
           "[color_section]\n"
           "color_scheme8=1\n";
}

// Fails the n-th use of `step` (counting from 1) and every later one with `error`.
vel::FaultFn fail_from(FileStep step, int n, int error) {
    auto seen = std::make_shared<int>(0);
    return [=](FileStep s) { return s == step && ++*seen >= n ? error : 0; };
}

struct Told {
    int unreadable = 0, unwritable = 0;
    std::string why;
    void attach(SaveFile& save) {
        save.on_problem = [this](const SaveFile::Problem& p) {
            (p.kind == SaveFile::Problem::Kind::unreadable ? unreadable : unwritable)++;
            why = p.why;
        };
    }
};

} // namespace

// A file that is there but cannot be read in full is never written over: the launch plays
// on the defaults, every write is refused, and the file is what it was for a later launch.
// Injected failures and files of the wrong type make this real when the tests run as root,
// whom a mode-000 file does not stop.
TEST_F(SaveFileTest, AFileThatCannotBeReadInFullIsNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::function<vel::FaultFn()> fault;
        bool needs_non_root = false;
    };
    auto regular = [](const std::string& path) { write_text(path, precious_file()); };
    const Case cases[] = {
        {"an I/O error part-way", regular, [] { return fail_from(FileStep::read, 2, EIO); }},
        {"refused at opening", regular, [] { return fail_from(FileStep::open, 1, EACCES); }},
        {"mode 000", [&](const std::string& p) { regular(p); fs::permissions(p, fs::perms::none); }, nullptr, true},
        {"larger than the limit", [](const std::string& p) {
             std::string big = "[score_section]\nhard_currency=480\n";
             while (big.size() <= SaveFile::kMaxBytes) big += "junk" + std::to_string(big.size()) + "=1\n";
             write_text(p, big);
         }, nullptr},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, nullptr},
        {"a folder", [](const std::string& p) { fs::create_directory(p); write_text(p + "/inside", "x"); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_non_root && geteuid() == 0) continue;   // root reads it anyway
#ifdef __EMSCRIPTEN__
        if (std::string(c.name) == "a FIFO") continue;     // node's file system makes none
#endif
        const std::string dir = root + "/" + std::to_string(&c - cases);
        fs::create_directories(dir);
        c.make(dir + "/savedata.ini");
        const fs::file_type type = fs::symlink_status(dir + "/savedata.ini").type();
        const std::string before = type == fs::file_type::regular && !c.needs_non_root ? read_text(dir + "/savedata.ini") : "";
        {
            SaveFile save(dir);
            Told told;
            told.attach(save);
            if (c.fault) save.fault_fn = c.fault();

            // What the start-up does: switch mission mode off, pick a colour.
            EXPECT_FALSE(save.write("score_section", "mission_toggled", 0));
            EXPECT_FALSE(save.write("score_section", "last_color", 4));
            {
                SaveFile::Session s = save.open();
                EXPECT_EQ(s.read("score_section", "hard_currency", 0), 0);
                s.write("score_section", "hard_currency", 3);
                EXPECT_EQ(s.read("score_section", "hard_currency", 0), 3);   // the session sees its own writes
                EXPECT_FALSE(s.close());
            }
            EXPECT_TRUE(save.open().close());   // a reading opening has nothing to lose
            EXPECT_TRUE(save.held());
            EXPECT_EQ(told.unreadable, 1);
            EXPECT_EQ(told.unwritable, 0);
            EXPECT_FALSE(told.why.empty());

            // Held for the whole launch, even once the file could be read.
            save.fault_fn = nullptr;
            if (c.needs_non_root) fs::permissions(dir + "/savedata.ini", fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(save.read("score_section", "best_score", 0), 0);
            EXPECT_FALSE(save.write("score_section", "best_score", 1));
            EXPECT_EQ(told.unreadable, 1);
        }
        EXPECT_EQ(fs::symlink_status(dir + "/savedata.ini").type(), type);
        if (type == fs::file_type::regular) {
            EXPECT_EQ(read_text(dir + "/savedata.ini"), c.needs_non_root ? precious_file() : before);
        }
        if (type == fs::file_type::directory) {
            EXPECT_EQ(read_text(dir + "/savedata.ini/inside"), "x");
        }
        EXPECT_EQ(others_in(dir), "");

        // The next launch that can read it finds everything there.
        if (type == fs::file_type::regular && before.size() < SaveFile::kMaxBytes) {
            SaveFile next(dir);
            EXPECT_EQ(next.read("score_section", "hard_currency", 0), 480);
            EXPECT_TRUE(next.write("score_section", "mission_toggled", 0));
            EXPECT_EQ(next.read("score_section", "best_score", 0), 37);
        }
    }
}

// A write that fails keeps the old file whole and leaves nothing behind; it is told once,
// and told again only if writing fails anew after it had come back.
TEST_F(SaveFileTest, AWriteThatFailsKeepsTheOldFileAndIsToldOnce) {
    struct Case {
        const char* name;
        FileStep step;
        int error;
    };
    const Case cases[] = {
        {"full disk while writing", FileStep::write, ENOSPC},
        {"I/O error at the flush", FileStep::flush, EIO},
        {"read-only folder", FileStep::create, EROFS},
        {"rename refused", FileStep::rename, EBUSY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = root + "/" + std::to_string(&c - cases);
        fs::create_directories(dir);
        write_text(dir + "/savedata.ini", precious_file());
        SaveFile save(dir);
        Told told;
        told.attach(save);
        save.fault_fn = fail_from(c.step, 1, c.error);
        for (int gems = 0; gems < 3; ++gems) EXPECT_FALSE(save.write("score_section", "hard_currency", gems));
        EXPECT_EQ(read_text(save.path()), precious_file());
        EXPECT_EQ(others_in(dir), "");
        EXPECT_EQ(told.unwritable, 1);
        EXPECT_EQ(told.why, std::generic_category().message(c.error));
        EXPECT_FALSE(save.held());
        EXPECT_EQ(save.read("score_section", "hard_currency", 0), 480);   // the game plays on, reading the old file

        save.fault_fn = nullptr;
        EXPECT_TRUE(save.write("score_section", "hard_currency", 5));
        save.fault_fn = fail_from(c.step, 1, c.error);
        EXPECT_FALSE(save.write("score_section", "hard_currency", 6));
        EXPECT_EQ(told.unwritable, 2);
        EXPECT_EQ(save.read("score_section", "hard_currency", 0), 5);
        EXPECT_EQ(told.unreadable, 0);
    }
}

// The same with a folder the game really may not write to (root may write anywhere).
TEST_F(SaveFileTest, AReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    write_text(root + "/savedata.ini", precious_file());
    SaveFile save(root);
    Told told;
    told.attach(save);
    fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(save.write("score_section", "hard_currency", 1));
    EXPECT_FALSE(save.write("score_section", "hard_currency", 2));
    fs::permissions(root, fs::perms::owner_all);
    EXPECT_EQ(read_text(save.path()), precious_file());
    EXPECT_EQ(others_in(root), "");
    EXPECT_EQ(told.unwritable, 1);
    EXPECT_EQ(told.why, std::generic_category().message(EACCES));
}

// Whatever another program puts at the old fixed temporary name, a write neither follows
// it nor fails on it; the next start clears what interrupted writes left, and nothing else.
TEST_F(SaveFileTest, TemporaryNamesAreNeverFollowedAndStaleOnesAreCleared) {
    const std::string dir = root + "/save";
    const std::string victim = root + "/victim.txt";
    write_text(victim, "someone else's file\n");
    SaveFile save(dir);
    fs::create_symlink(victim, dir + "/savedata.ini.tmp");
    EXPECT_TRUE(save.write("score_section", "best_score", 12));
    EXPECT_EQ(read_text(victim), "someone else's file\n");
    EXPECT_EQ(fs::read_symlink(dir + "/savedata.ini.tmp"), victim);
    EXPECT_EQ(read_text(save.path()), "[score_section]\nbest_score=12\n");

    fs::remove(dir + "/savedata.ini.tmp");
    fs::create_directory(dir + "/savedata.ini.tmp");
    EXPECT_TRUE(save.write("score_section", "best_score", 13));
    fs::remove(dir + "/savedata.ini.tmp");

    // What a killed writer leaves (ours, old and new style), a link, and files that are not ours.
    write_text(dir + "/savedata.ini.tmp", "half a file");
    write_text(dir + "/savedata.ini.tmp-3kq9z1x0b7aa", "half a file");
    fs::create_symlink(victim, dir + "/savedata.ini.tmp-link");
    fs::create_directory(dir + "/savedata.ini.tmp-folder");
    write_text(dir + "/savedata.ini.bak", "a player's backup");
    write_text(dir + "/game_service.ini.tmp-abc", "not the save file's");
    SaveFile next(dir);
    EXPECT_EQ(others_in(dir), "game_service.ini.tmp-abc savedata.ini.bak savedata.ini.tmp-folder");
    EXPECT_EQ(read_text(victim), "someone else's file\n");
    EXPECT_EQ(next.read("score_section", "best_score", 0), 13);
}

// A save file that is a symbolic link (to a file kept elsewhere, through a chain of links, or
// to a file not made yet) keeps being one: every write replaces the file it leads to, beside
// that file, atomically, and the link stays as the player made it. A write that fails leaves
// the file whole and nothing behind in either folder; the next start clears only our own
// temporary names beside the file.
TEST_F(SaveFileTest, ASaveThatIsALinkWritesTheFileItLeadsTo) {
    const std::string dir = root + "/save", kept = root + "/kept";
    fs::create_directories(dir);
    fs::create_directories(kept);
    struct Case { const char* name; std::function<std::string()> make; };   // the file the link leads to
    const Case cases[] = {
        {"relative", [&] {
             write_text(kept + "/progress.ini", "[score_section]\nbest_score=4\n");
             fs::create_symlink("../kept/progress.ini", dir + "/savedata.ini");
             return kept + "/progress.ini";
         }},
        {"a chain", [&] {
             write_text(kept + "/progress.ini", "[score_section]\nbest_score=4\n");
             fs::create_symlink(kept + "/progress.ini", kept + "/latest");
             fs::create_symlink(kept + "/latest", dir + "/savedata.ini");
             return kept + "/progress.ini";
         }},
        {"not made yet", [&] {
             fs::create_symlink(kept + "/new.ini", dir + "/savedata.ini");
             return kept + "/new.ini";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(kept);
        fs::create_directories(dir);
        fs::create_directories(kept);
        const std::string file = c.make();
        const fs::path link = fs::read_symlink(dir + "/savedata.ini");
        SaveFile save(dir);
        const double before = save.read("score_section", "best_score", 0);
        EXPECT_EQ(before, fs::exists(file) ? 4 : 0);
        ASSERT_TRUE(save.write("score_section", "best_score", 12));
        EXPECT_EQ(fs::read_symlink(dir + "/savedata.ini"), link);
        EXPECT_EQ(read_text(file), "[score_section]\nbest_score=12\n");
        EXPECT_EQ(save.read("score_section", "best_score", 0), 12);
        const auto temporaries = [&] {
            return others_in(dir) + (others_in(kept).find(".tmp") == std::string::npos ? "" : others_in(kept));
        };
        EXPECT_EQ(temporaries(), "");
        // A write that fails at the last step: the file as it was, no temporary anywhere.
        save.fault_fn = [](FileStep s) { return s == FileStep::rename ? EIO : 0; };
        EXPECT_FALSE(save.write("score_section", "best_score", 13));
        EXPECT_EQ(read_text(file), "[score_section]\nbest_score=12\n");
        EXPECT_EQ(fs::read_symlink(dir + "/savedata.ini"), link);
        EXPECT_EQ(temporaries(), "");
    }
    // What a killed writer left beside the file is ours to clear; other names there are not.
    write_text(kept + "/new.ini.tmp-3kq9z1x0b7aa", "half a file");
    write_text(kept + "/new.ini.tmp", "someone's own");
    write_text(kept + "/new.ini.tmp-notours", "someone's own");
    SaveFile next(dir);
    EXPECT_FALSE(fs::exists(kept + "/new.ini.tmp-3kq9z1x0b7aa"));
    EXPECT_TRUE(fs::exists(kept + "/new.ini.tmp"));
    EXPECT_TRUE(fs::exists(kept + "/new.ini.tmp-notours"));
    EXPECT_EQ(next.read("score_section", "best_score", 0), 12);
    // A chain that loops is not written, and says why.
    fs::remove(dir + "/savedata.ini");
    fs::create_symlink(dir + "/savedata.ini", dir + "/savedata.ini");
    std::string why;
    EXPECT_FALSE(vel::replace_file(dir, "savedata.ini", "x", &why));
    EXPECT_EQ(why, std::generic_category().message(ELOOP));
}

TEST_F(SaveFileTest, ARewriteKeepsThePermissionsOfTheFile) {
    SaveFile save(root);
    ASSERT_TRUE(save.write("score_section", "best_score", 1));
    fs::permissions(save.path(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(save.write("score_section", "best_score", 2));
    EXPECT_EQ(fs::status(save.path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// A file read a thousand times a session is parsed once, yet every read sees the file as
// it is now, even after another program rewrote it in place with the same size and time.
TEST_F(SaveFileTest, AnUnchangedFileIsNotParsedAgain) {
    SaveFile save(root);
    write_text(save.path(), precious_file());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(save.read("score_section", "hard_currency", 0), 480);
    EXPECT_EQ(save.parses(), 1);

    const auto time = fs::last_write_time(save.path());
    std::string edited = precious_file();
    edited.replace(edited.find("480"), 3, "481");
    write_text(save.path(), edited);
    fs::last_write_time(save.path(), time);
    EXPECT_EQ(save.read("score_section", "hard_currency", 0), 481);
    EXPECT_EQ(save.parses(), 2);

    // What the game writes, it knows without parsing it back.
    EXPECT_TRUE(save.write("score_section", "hard_currency", 482));
    EXPECT_EQ(save.read("score_section", "hard_currency", 0), 482);
    EXPECT_EQ(save.parses(), 2);
}

// Files that other editors leave: each key means the same at launch, after the game's
// first rewrite, and to the reader that comes after.
TEST_F(SaveFileTest, TheSameFileMeansTheSameBeforeAndAfterARewrite) {
    const char* files[] = {
        "\xEF\xBB\xBF\xEF\xBB\xBF[score_section]\r\nhard_currency=120\r\nbest_score=9\r\n",
        "[score_section]\r\nhard_currency=120\r\r\nbest_score=9\r\r\n",
        "[score_section]\rhard_currency=120\rbest_score=9\r",
        "\xEF\xBB\xBF[score_section]\nhard_currency = \"120\"\r\n\rbest_score=9",
    };
    for (const char* text : files) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        write_text(root + "/savedata.ini", text);
        SaveFile save(root);
        const auto before = save.entries();
        EXPECT_EQ(save.read("score_section", "hard_currency", 0), 120);
        EXPECT_EQ(save.read("score_section", "best_score", 0), 9);
        ASSERT_TRUE(save.write("score_section", "tutorial", 0));
        auto after = save.entries();
        after.erase(std::remove(after.begin(), after.end(), std::make_tuple(std::string("score_section"),
                                                                             std::string("tutorial"), std::string("0"))),
                    after.end());
        EXPECT_EQ(after, before);
        EXPECT_EQ(save.read("score_section", "hard_currency", 0), 120);
        const std::string written = read_text(save.path());
        EXPECT_EQ(written.find("[score_section]"), written.rfind("[score_section]")) << written;
        EXPECT_EQ(written.find('\r'), std::string::npos);
    }
}

// A writer killed at any moment leaves either the file before its write or the file after
// it, never a mix: all keys hold the same generation and the unknown lines are all there.
TEST_F(SaveFileTest, KilledWriterLeavesTheOldOrTheNewFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork, which WebAssembly under node does not have";
#endif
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
    // The temporary files of killed writes go at the next start.
    SaveFile next(root);
    EXPECT_EQ(others_in(root), "probe");
}

#ifndef VELMORA_TEST_DIR
#define VELMORA_TEST_DIR "tests"
#endif

// Python's configparser, an outside reader, must read our files as we do.
TEST_F(SaveFileTest, PythonConfigparserReadsWhatWeWrite) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs popen, which WebAssembly under node does not have";
#endif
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

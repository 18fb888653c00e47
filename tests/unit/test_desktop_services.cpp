// The desktop's own versions of a phone's facilities: the local game service's file and its
// lists, sharing into the Pictures folder and onto the clipboard, a new file that never
// overwrites, and where a canvas rectangle lies on the display.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include "engine/file_io.hpp"
#include "headless_game.hpp"
#include "backends/sdl/desktop_services.hpp"
#include "backends/sdl/desktop_share.hpp"
#include "backends/sdl/local_game_service.hpp"
#include "results/achievements.hpp"
#include "results/obj_controller.hpp"

namespace fs = std::filesystem;

namespace vel {
namespace {

using test::read_text;
using test::write_text;

// Looks at the folder's own entries, not at subfolders, and takes ".tmp" anywhere in a name as a
// working file. The tests call it after finished and failed writes alike, since neither may leave
// one behind.
bool no_temporaries(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) return false;
    return true;
}

TEST(LocalGameService, KeepsTheBestOfEachAndGoesOnUpdatingInAFolderOfAnyName) {
    // A user folder with letters beyond ASCII; the file is replaced at every change.
    test::TempDir temp("service");
    const std::string dir = temp.path + "/J\xc3\xbcrgen \xe3\x83\xa6\xe3\x83\xbc\xe3\x82\xb6";
    // Going through a u8string makes the path constructor read the bytes as UTF-8 instead of the
    // platform's narrow encoding. The service itself is handed the plain byte string.
    fs::create_directories(fs::path(std::u8string(dir.begin(), dir.end())));
    LocalGameService s(dir);
    int stored = 0;
    // Counts the posts that led to a stored change, so that a post with nothing new can be told
    // from one that was written.
    s.on_stored = [&] { ++stored; };
    s.post_score("LB_CLASSIC_BEST", 12);
    s.post_score("LB_CLASSIC_BEST", 41);
    s.post_score("LB_CLASSIC_BEST", 30);   // lower: kept as it is, nothing written
    s.post_achievement("ACH_SPECIALS_1");
    s.post_achievement("ACH_SPECIALS_1");
    s.post_score("LB_CAMPAIGN", 23);
    // Four of the six posts change something: 12, 41, the first achievement and 23. The lower
    // score and the repeated achievement must not call on_stored.
    EXPECT_EQ(stored, 4);
    EXPECT_TRUE(s.available());
    // The exact text pins the layout: 41 has replaced 12 on its own line, the boards stand in the
    // order they were first posted, and a blank line parts the two sections.
    EXPECT_EQ(read_text(dir + "/game_service.ini"),
              "[leaderboards]\nLB_CLASSIC_BEST=41\nLB_CAMPAIGN=23\n\n[achievements]\nACH_SPECIALS_1=1\n");
    EXPECT_TRUE(no_temporaries(dir));
}

TEST(LocalGameService, TheListsSayWhatIsKept) {
    test::TempDir temp("service-lists");
    // This game is never started; it is here so that record_catalogue can supply the titles and
    // wording the lists are made from.
    test::HeadlessGame h("catalogue");
    const RecordCatalogue records = record_catalogue(*h.game);
    LocalGameService s(temp.path);
    // A board without a score still has its line, so an empty service gives the same three lines
    // as a filled one.
    EXPECT_EQ(s.leaderboards_text(records, "kept on this computer"),
              "Best classic score: none yet#Campaign: none yet#(kept on this computer)");
    s.post_score("LB_CLASSIC_BEST", 41);
    s.post_score("LB_CAMPAIGN", 23);
    // The picks leave gaps on purpose: a later special and the last boss are unlocked while
    // earlier ones are not, so each mark has to come from its own record and not from a running
    // count.
    for (const char* a : {"ACH_SPECIALS_1", "ACH_SPECIALS_3", "ACH_SPECIALS_5", "ACH_BOSS_10", "ACH_BOSS_76"})
        s.post_achievement(a);
    EXPECT_EQ(s.leaderboards_text(records, "kept on this computer"),
              "Best classic score: 41#Campaign: mission 23#(kept on this computer)");
    const std::string a = s.achievements_text(records, "kept on this computer");
    // Cuts out the first line, up to the first '#': five posted out of the fifteen in the
    // catalogue.
    EXPECT_EQ(a.substr(0, a.find('#')), "5 of 15 unlocked (kept on this computer)");
    EXPECT_NE(a.find("#[x] 5 specials in one classic run#[  ] 7 specials in one classic run#"), std::string::npos)
        << a;
    EXPECT_NE(a.find("#[x] LENALPHA defeated#[  ] STEELO defeated#"), std::string::npos) << a;
    EXPECT_NE(a.find("#[x] GOROMEGA defeated"), std::string::npos) << a;
    int lines = 0;
    for (char c : a) lines += c == '#';
    // Separators are counted, not lines: 1 + 1 + 15 = 17 lines are joined by 16 '#'.
    EXPECT_EQ(lines, 16) << a;   // the count, a blank line, fifteen achievements
    EXPECT_EQ(a.find('\n'), std::string::npos) << "the game's texts break their lines with '#'";
}

TEST(LocalGameService, AFileItCannotWriteOrReadMakesItUnavailableToldOnce) {
    test::TempDir temp("service-fail");
    // Standard error is held back from here so that the whole output of both services can be
    // compared at the end; a message told twice would show up as extra text.
    testing::internal::CaptureStderr();
    {
        // Each block stands for one launch. Being unavailable belongs to the object, so the second
        // service starts afresh on the file the first one left.
        LocalGameService s(temp.path);
        s.post_score("LB_CLASSIC_BEST", 5);
        // A fault function is asked at each file step and answers with an errno to fail it, or 0
        // to let it go on. Failing the rename means the new contents never take the file's name,
        // so the stored 5 has to survive.
        s.fault_fn = [](FileStep st) { return st == FileStep::rename ? EACCES : 0; };
        s.post_score("LB_CLASSIC_BEST", 9);
        EXPECT_FALSE(s.available());
        s.fault_fn = {};
        // The disk would take this write, but the service has already given up: 11 must not reach
        // the file, and no second message may appear.
        s.post_score("LB_CLASSIC_BEST", 11);   // unavailable for the rest of the launch
    }
    EXPECT_EQ(read_text(temp.path + "/game_service.ini"), "[leaderboards]\nLB_CLASSIC_BEST=5\n");
    EXPECT_TRUE(no_temporaries(temp.path));
    {
        LocalGameService s(temp.path);
        // The fault is set after construction and still catches the read, so the file is read no
        // earlier than the first post. Writing after a failed read would replace scores the
        // service never saw.
        s.fault_fn = [](FileStep st) { return st == FileStep::read ? EIO : 0; };
        s.post_achievement("ACH_SPECIALS_1");
        s.post_achievement("ACH_SPECIALS_3");
        EXPECT_FALSE(s.available());
    }
    const std::string err = testing::internal::GetCapturedStderr();
#ifndef __EMSCRIPTEN__   // under node standard error passes the descriptor gtest captures
    // The wording of each error comes from the same category the service is expected to use, since
    // the text for EACCES and EIO differs between platforms. One message per service is expected,
    // although the second one was posted to twice.
    EXPECT_EQ(err, "velmora: cannot write " + temp.path + "/game_service.ini (" +
                       std::generic_category().message(EACCES) + "): the local game service is not keeping scores\n" +
                       "velmora: cannot read " + temp.path + "/game_service.ini (" +
                       std::generic_category().message(EIO) +
                       "): the local game service leaves it as it is and keeps nothing more\n");
#endif
    // Still the 5 of the very first post: neither the failed rename nor the failed read has cost
    // the player the stored score.
    EXPECT_EQ(read_text(temp.path + "/game_service.ini"), "[leaderboards]\nLB_CLASSIC_BEST=5\n");
}

TEST(NewFile, AppearsWholeAtAFreeNameAndNeverOverWhatIsThere) {
    test::TempDir temp("new-file");
    const std::string dir = temp.path;
    // There are three outcomes to keep apart: created, taken when the name is in use, and failed
    // when the file could not be made.
    EXPECT_EQ(create_new_file(dir, "a.png", "picture"), NewFile::created);
    EXPECT_EQ(read_text(dir + "/a.png"), "picture");
    EXPECT_EQ(create_new_file(dir, "a.png", "other"), NewFile::taken);
    EXPECT_EQ(read_text(dir + "/a.png"), "picture");
    // A link (even a dangling one) and a folder are taken names too, and stay as they are.
    write_text(dir + "/victim", "theirs");
    fs::create_symlink(dir + "/victim", dir + "/link.png");
    fs::create_symlink(dir + "/nowhere", dir + "/dangling.png");
    fs::create_directory(dir + "/folder.png");
    EXPECT_EQ(create_new_file(dir, "link.png", "x"), NewFile::taken);
    EXPECT_EQ(create_new_file(dir, "dangling.png", "x"), NewFile::taken);
    EXPECT_EQ(create_new_file(dir, "folder.png", "x"), NewFile::taken);
    // Had the links been followed, "x" would have replaced the text of victim, or a new file would
    // have appeared at nowhere.
    EXPECT_EQ(read_text(dir + "/victim"), "theirs");
    EXPECT_FALSE(fs::exists(dir + "/nowhere"));
    // A failure part-way leaves nothing at the name and no temporary file.
    std::string why;
    // The flush fails when the contents are already on their way to the disk, so this checks the
    // clean-up and not just an early refusal. The reason comes back through the pointer as the
    // system's own message.
    EXPECT_EQ(create_new_file(dir, "b.png", "x", &why, [](FileStep s) { return s == FileStep::flush ? ENOSPC : 0; }),
              NewFile::failed);
    EXPECT_EQ(why, std::generic_category().message(ENOSPC));
    EXPECT_FALSE(fs::exists(dir + "/b.png"));
    // A folder that does not exist counts as failed and not as taken: another file name would not
    // help there.
    EXPECT_EQ(create_new_file(dir + "/missing", "c.png", "x"), NewFile::failed);
    EXPECT_TRUE(no_temporaries(dir));
}

TEST(DesktopShare, ThePicturesFolderIsTheUsersOwnOrNone) {
    test::TempDir temp("pictures");
    const std::string home = temp.path + "/home";
    fs::create_directories(home + "/.config");
    std::map<std::string, std::string> env = {{"HOME", home}};
    // Stands in for the environment, with an empty string for a variable that is not set. It holds
    // env by reference, so variables added further down are seen by later calls.
    auto lookup = [&](const char* n) { return env.count(n) ? env[n] : std::string(); };

    EXPECT_EQ(pictures_folder(lookup), "");   // no Pictures folder at all: the caller's fallback
    fs::create_directory(home + "/Pictures");
    EXPECT_EQ(pictures_folder(lookup), home + "/Pictures");
#ifndef __APPLE__
    // The user-dirs file is a convention of XDG desktops, so these cases are left out on Apple
    // systems, where the test ends with ~/Pictures.
    fs::create_directories(home + "/Bilder");
    write_text(home + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                 "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(pictures_folder(lookup), home + "/Bilder");
    // Switched off ($HOME itself), or naming a folder that is not there: ~/Pictures.
    write_text(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/\"\n");
    EXPECT_EQ(pictures_folder(lookup), home + "/Pictures");
    // Fotos is never created. A setting that names a missing folder must not be returned, as a
    // picture could not be saved there.
    write_text(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(pictures_folder(lookup), home + "/Pictures");
    // XDG_CONFIG_HOME moves the file; the environment's own XDG_PICTURES_DIR comes first.
    fs::create_directories(temp.path + "/conf");
    write_text(temp.path + "/conf/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + home + "/Bilder\"\n");
    env["XDG_CONFIG_HOME"] = temp.path + "/conf";
    EXPECT_EQ(pictures_folder(lookup), home + "/Bilder");
    fs::create_directories(temp.path + "/shots");
    // The moved file still names Bilder, so shots can come only from the variable. Its trailing
    // slash is dropped from the result, which lets callers add "/name" themselves.
    env["XDG_PICTURES_DIR"] = temp.path + "/shots/";
    EXPECT_EQ(pictures_folder(lookup), temp.path + "/shots");
#endif
}

TEST(DesktopShare, EachShareKeepsAPictureOfItsOwn) {
    test::TempDir temp("keep-picture");
    const std::vector<unsigned char> png{'P', 'N', 'G'};
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 must come out as 2026 and 12 in
    // the file name.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 23;
    t.tm_hour = 20;
    t.tm_min = 41;
    t.tm_sec = 7;
    const std::string folder = temp.path + "/Pictures";
    fs::create_directory(folder);
    const KeptPicture a = keep_shared_picture(png, folder, t);
    // Same folder and same second, hence the same first choice of name. The second picture moves
    // on to " (2)" instead of replacing the first.
    const KeptPicture b = keep_shared_picture(png, folder, t);
    EXPECT_EQ(a.path, folder + "/VELMORA 2026-12-23 20-41-07.png");
    EXPECT_EQ(b.path, folder + "/VELMORA 2026-12-23 20-41-07 (2).png");
    EXPECT_EQ(read_text(b.path), "PNG");
    // A missing folder gives an empty path together with a reason; callers tell success from
    // failure by the path.
    const KeptPicture none = keep_shared_picture(png, temp.path + "/gone", t);
    EXPECT_EQ(none.path, "");
    EXPECT_NE(none.why, "");
}

TEST(DesktopShare, TheReportNamesWhatReallyHappened) {
    // The first three fields are what happened, the last two what must be reported. A share counts
    // as completed when at least one of picture and text was delivered, so only the last case
    // fails.
    struct Case { bool had_picture, kept, copied; bool completed; const char* name; };
    const std::vector<Case> cases = {
        {true, true, true, true,
         "your pictures and the clipboard: the picture is saved as#/p/V.png#and the text is ready to paste"},
        {false, false, true, true, "the clipboard: the text is ready to paste#(there was no picture to save)"},
        {true, false, true, true,
         "the clipboard: the text is ready to paste,#but the picture could not be saved (disk full)"},
        {true, true, false, true,
         "your pictures: the picture is saved as#/p/V.png#but the text could not be put on the clipboard (no "
         "clipboard)"},
        {true, false, false, false,
         "Could not share the result:#the text could not be put on the clipboard (no clipboard),#and the picture "
         "could not be saved (disk full)."},
    };
    for (const Case& c : cases) {
        // Either the path or the reason is filled, never both. The case without a picture also
        // carries "disk full" here, yet its report must say there was no picture: had_picture
        // decides before the reason is looked at.
        const KeptPicture p{c.kept ? "/p/V.png" : "", c.kept ? "" : "disk full"};
        const DesktopShare s = describe_desktop_share(c.had_picture, p, c.copied, c.copied ? "" : "no clipboard");
        EXPECT_EQ(s.completed, c.completed) << c.name;
        EXPECT_EQ(s.name, c.name);
    }
    // The message the watcher makes of it names no activity from a phone's table.
    EXPECT_EQ(share_completed_text(kOwnShareActivity, "the clipboard: the text is ready to paste"),
              "Share completed successfully with the clipboard: the text is ready to paste.");
    // Activity 1 has a fixed name, so the one passed in is ignored, while 2 is reported under the
    // name it is given.
    EXPECT_EQ(share_completed_text(1, "ignored"), "Share completed successfully with Twitter.");
    EXPECT_EQ(share_completed_text(2, "Signal"), "Share completed successfully with Signal.");
}

// The whole desktop share, on SDL's own clipboard (the dummy video driver keeps it in memory):
// the picture goes to the Pictures folder, the text to the clipboard, and one report names both.
TEST(DesktopShare, TheTextGoesOnTheClipboardAndThePictureIntoPictures) {
    test::TempDir temp("desktop-share");
    const std::string home = temp.path + "/home";
    fs::create_directories(home + "/Pictures");
    const char* saved_home = std::getenv("HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned.
    const std::string keep_home = saved_home ? saved_home : "";
    setenv("HOME", home.c_str(), 1);
    // With either variable set, the picture could land in the real user's folder instead of the
    // temporary home.
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    // The driver hint has to be in place before the video subsystem starts. The clipboard belongs
    // to that subsystem, so it must be running before anything is shared.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner block ends the service's life before the video subsystem it uses is shut down.
        DesktopServices s(temp.path);
        bool completed = false;
        int activity = 0;
        std::string name;
        EXPECT_FALSE(s.poll_share(completed, activity, name));
        s.share("Just scored 41 on VELMORA! Are you as Force-sensitive?", {'P', 'N', 'G'}, "");
        // The report is ready as soon as share returns, so one poll without any waiting has to
        // find it.
        ASSERT_TRUE(s.poll_share(completed, activity, name));
        EXPECT_TRUE(completed);
        EXPECT_EQ(activity, kOwnShareActivity);
        // The file is named after the moment of sharing, which the test cannot predict, so it
        // lists the folder and uses whatever single file it finds.
        std::vector<fs::path> pictures;
        for (const auto& e : fs::directory_iterator(home + "/Pictures")) pictures.push_back(e.path());
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(read_text(pictures[0].string()), "PNG");
        EXPECT_EQ(name, "your pictures and the clipboard: the picture is saved as#" + pictures[0].string() +
                            "#and the text is ready to paste");
        // SDL hands back a copy that the caller owns and must release with SDL_free.
        char* clip = SDL_GetClipboardText();
        EXPECT_STREQ(clip, "Just scored 41 on VELMORA! Are you as Force-sensitive?");
        SDL_free(clip);
        // Reported once; a share forgotten before it reports says nothing.
        EXPECT_FALSE(s.poll_share(completed, activity, name));
        s.share("again", {}, "");
        s.forget_share();
        EXPECT_FALSE(s.poll_share(completed, activity, name));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The environment is shared by the whole process, so tests that run later need the real home
    // back.
    if (saved_home) setenv("HOME", keep_home.c_str(), 1);
}

TEST(CanvasToDisplay, TheSnapshotRectangleOnEveryKindOfDisplay) {
    // Here view holds the canvas's size followed by its region's, port is the area of the display
    // that the canvas now fills, and r is in canvas units. The expected rectangle is in display
    // pixels.
    struct Case {
        const char* what;
        View view;
        PixelRect port;
        CanvasRect r;
        PixelRect expected;
    };
    // Each axis has its own scale, the port's size over the canvas's, and the port's corner is
    // added after. For the bars above and below: 540 / 720 = 0.75, so 900 becomes 675, starting at
    // y = 100. The stretched window keeps 900 across but gets 900 * 1600 / 1280 = 1125 down. What
    // lies outside the port is cut off, and a rectangle wholly outside shrinks to no size at the
    // port's edge.
    const std::vector<Case> cases = {
        {"a phone at the canvas's size", {720, 1280, 720, 1280}, {0, 0, 720, 1280}, {0, 0, 720, 900}, {0, 0, 720, 900}},
        {"a phone of 1080 x 1920", {720, 1280, 1080, 1920}, {0, 0, 1080, 1920}, {0, 0, 720, 900}, {0, 0, 1080, 1350}},
        {"a desktop window, stretched vertically", {900, 1280, 900, 1600}, {0, 0, 900, 1600}, {0, 0, 900, 900},
         {0, 0, 900, 1125}},
        {"a window resized since the screen began", {720, 1280, 720, 1280}, {0, 0, 1440, 2560}, {0, 0, 720, 900},
         {0, 0, 1440, 1800}},
        {"letterboxed: bars left and right", {720, 1280, 720, 1280}, {60, 0, 1080, 1920}, {0, 0, 720, 900},
         {60, 0, 1080, 1350}},
        {"letterboxed: bars above and below", {720, 1280, 720, 1280}, {0, 100, 540, 960}, {0, 0, 720, 900},
         {0, 100, 540, 675}},
        {"a canvas a fraction wider than its region", {742, 1280, 743, 1280}, {0, 0, 743, 1280}, {0, 0, 742.5, 900},
         {0, 0, 743, 900}},
        {"held to the shown port", {720, 1280, 720, 1280}, {10, 10, 720, 1280}, {-50, -50, 900, 2000},
         {10, 10, 720, 1280}},
        {"nothing of it shown", {720, 1280, 720, 1280}, {0, 0, 720, 1280}, {800, 0, 100, 100}, {720, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PixelRect p = canvas_to_display(c.view, c.port, c.r);
        EXPECT_EQ(std::tie(p.x, p.y, p.w, p.h), std::tie(c.expected.x, c.expected.y, c.expected.w, c.expected.h))
            << c.what << ": " << p.x << "," << p.y << " " << p.w << "x" << p.h;
    }
}

} // namespace
} // namespace vel

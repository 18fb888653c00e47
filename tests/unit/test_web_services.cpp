// The browser's facilities as the game asks for them: links through the one check, the
// share sheet or its fallback, and the local game service and its lists. The browser itself
// is a fake that records calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "engine/ini.hpp"
#include "headless_game.hpp"
#include "backends/web/web_services.hpp"

namespace vel {
namespace {

// Each call becomes one line of text in calls, so a test can compare what was asked and in which
// order. Of a picture only the byte count goes into that line; the bytes themselves wait in
// last_png. share() does not answer by itself: a test plays the user closing the sheet by calling
// services.share_finished(). Both flags start false, so a test that sets neither runs with a
// browser that has no share sheet.
struct FakeBrowser : Browser {
    std::vector<std::string> calls;
    bool has_sheet = false, sheet_takes_pictures = false;
    std::vector<unsigned char> last_png;
    void open_tab(const std::string& url) override { calls.push_back("tab " + url); }
    void open_mail(const std::string& url) override { calls.push_back("mail " + url); }
    // Sharing with a picture needs both flags, sharing text needs only has_sheet. With has_sheet
    // true and sheet_takes_pictures false, can_share(false) is true and can_share(true) is false.
    bool can_share(bool with_picture) override { return has_sheet && (!with_picture || sheet_takes_pictures); }
    void share(const std::string& text, const std::vector<unsigned char>& png, const std::string& name) override {
        last_png = png;
        calls.push_back("share " + text + " | " + name + " " + std::to_string(png.size()));
    }
    void download(const std::vector<unsigned char>& png, const std::string& name) override {
        last_png = png;
        calls.push_back("download " + name + " " + std::to_string(png.size()));
    }
    void copy_text(const std::string& text) override { calls.push_back("copy " + text); }
};

// The order of the members matters, because they are initialised as declared: dir needs temp,
// services needs browser and dir, and snapshot needs dir. Moving services above browser would hand
// it an object not yet constructed. googletest builds a new fixture for each test, so no share or
// score carries over from one test to the next.
struct WebServicesTest : ::testing::Test {
    test::TempDir temp{"web-services"};
    std::string dir = temp.path;
    FakeBrowser browser;
    WebServices services{browser, dir};
    // Only a path: no test here writes a file to it. The calls recorded by the fake are expected
    // to carry just its last part, results_snapshot.png.
    std::string snapshot = dir + "/results_snapshot.png";
    static std::vector<unsigned char> bytes(const std::string& s) { return {s.begin(), s.end()}; }
    struct Polled { bool got; bool completed; int activity; std::string name; };
    // Polling uses up a report, so a test that checks several fields of one report keeps the
    // returned Polled instead of polling again. The struct starts zeroed, so its fields are
    // defined even when poll_share has nothing to give.
    Polled poll() {
        Polled p{};
        p.got = services.poll_share(p.completed, p.activity, p.name);
        return p;
    }
};

TEST_F(WebServicesTest, OnlyPagesAndTheFeedbackMailLeaveAndMailGoesToTheMailProgram) {
    struct Case { const char* url; const char* call; };
    const Case cases[] = {
        {"https://example.org/velmora", "tab https://example.org/velmora"},
        {"http://example.org", "tab http://example.org"},
        {"mailto:team@example.org?subject=Velmora%20Feedback", "mail mailto:team@example.org?subject=Velmora%20Feedback"},
        {"javascript:alert(1)", nullptr}, {"file:///etc/passwd", nullptr}, {"data:text/html,x", nullptr},
        {"https://example.org/a b", nullptr}, {"https://example.org/\n", nullptr}, {"", nullptr},
        {"HTTPS://example.org", "tab HTTPS://example.org"}, {"//example.org", nullptr}, {"https://", nullptr},
        {"mailto:team@example.org?attach=FILE", nullptr}, {"https://example.org/\xe2\x80\xae", nullptr},
    };
    // A null call means that the address must reach neither open_tab nor open_mail. The accepted
    // rows also show that the address is passed on unchanged, capitals of HTTPS included. The
    // refused ones cover other schemes, a missing scheme, a scheme with no host, a space, a line
    // break, bytes outside ASCII and a mail field other than the subject.
    for (const Case& c : cases) {
        browser.calls.clear();
        services.open_url(c.url);
        if (c.call) EXPECT_EQ(browser.calls, std::vector<std::string>{c.call}) << c.url;
        else EXPECT_TRUE(browser.calls.empty()) << c.url;
    }
}

TEST_F(WebServicesTest, TheShareSheetGetsTheTextAndThePictureAndAnswersLater) {
    browser.has_sheet = browser.sheet_takes_pictures = true;
    // The length 6 is given because the literal holds a zero byte: without it the string would end
    // after the G, and the test would not show that a picture with zeros arrives whole.
    const auto png = bytes(std::string("\x89PNG\0\1", 6));
    services.share("Just scored 5 on VELMORA!", png, snapshot);
    EXPECT_EQ(browser.calls, std::vector<std::string>{"share Just scored 5 on VELMORA! | results_snapshot.png 6"});
    EXPECT_EQ(browser.last_png, (std::vector<unsigned char>{0x89, 'P', 'N', 'G', 0, 1}));
    EXPECT_FALSE(poll().got) << "the sheet is still open";
    services.share("again", png, snapshot);   // one sheet at a time
    EXPECT_EQ(browser.calls.size(), 1u);
    // Stands for the browser's later answer. Until it comes, poll() has nothing to report and a
    // further share() is dropped, as the unchanged call count above shows.
    services.share_finished(true);
    Polled p = poll();
    EXPECT_TRUE(p.got && p.completed);
    EXPECT_EQ(p.activity, WebServices::kActivity);
    EXPECT_EQ(p.name, WebServices::kSheetName);
    EXPECT_FALSE(poll().got) << "a share is reported once";
    services.share_finished(true);       // no sheet open: nothing to report
    EXPECT_FALSE(poll().got);

    services.share("Just scored 6 on VELMORA!", png, snapshot);
    // A cancelled share is still reported, with got true and completed false, so the caller can
    // tell it from a sheet that is still open, where got is false.
    services.share_finished(false);
    p = poll();
    EXPECT_TRUE(p.got);
    EXPECT_FALSE(p.completed) << "a cancelled sheet shows nothing";
    EXPECT_EQ(p.name, "") << "and says nothing went wrong";
}

TEST_F(WebServicesTest, WithoutASheetThePictureIsDownloadedAndTheTextCopied) {
    struct Case { bool sheet; bool pictures; bool snapshot; std::vector<std::string> calls; };
    const Case cases[] = {
        {false, false, true, {"download results_snapshot.png 3", "copy Just scored 3"}},
        // A sheet that takes no pictures would lose the snapshot: the fallback keeps it.
        {true, false, true, {"download results_snapshot.png 3", "copy Just scored 3"}},
        // No picture could be read: the sheet still takes the text.
        {true, false, false, {"share Just scored 3 | results_snapshot.png 0"}},
        {false, false, false, {"copy Just scored 3"}},
    };
    // All rows run on the same services object, so each one has to finish and poll its share
    // before the next begins; a sheet left open would make the next share() be ignored.
    for (const Case& c : cases) {
        browser.calls.clear();
        browser.has_sheet = c.sheet;
        browser.sheet_takes_pictures = c.pictures;
        services.share("Just scored 3", c.snapshot ? bytes("png") : std::vector<unsigned char>{}, snapshot);
        EXPECT_EQ(browser.calls, c.calls) << c.sheet << c.pictures << c.snapshot;
        // rfind with position 0 asks whether the text starts with "share". It looks at the
        // expected calls and not at c.sheet, because the second row has a sheet and still expects
        // the download. Only an opened sheet needs share_finished(); the fallback is complete at
        // once and can be polled straight away.
        const bool sheet_used = c.calls[0].rfind("share", 0) == 0;
        if (sheet_used) services.share_finished(true);
        Polled p = poll();
        EXPECT_TRUE(p.got && p.completed);
        // Without a picture nothing was downloaded, and the name says no more than happened.
        EXPECT_EQ(p.name, sheet_used ? WebServices::kSheetName
                                     : c.snapshot ? WebServices::kFallbackName : WebServices::kTextOnlyName);
    }
}

TEST_F(WebServicesTest, APictureTheSaveFolderDidNotTakeGoesFromMemory) {
    // No file for the snapshot: the picture still goes, under the snapshot's own name.
    for (bool sheet : {true, false}) {
        browser.calls.clear();
        browser.has_sheet = browser.sheet_takes_pictures = sheet;
        // The empty path leaves no file name to take, yet both routes must still name the picture
        // results_snapshot.png. The three bytes of "png" give the 3 at the end of the expected
        // call.
        services.share("Just scored 3", bytes("png"), "");
        const std::vector<std::string> calls =
            sheet ? std::vector<std::string>{"share Just scored 3 | results_snapshot.png 3"}
                  : std::vector<std::string>{"download results_snapshot.png 3", "copy Just scored 3"};
        EXPECT_EQ(browser.calls, calls) << sheet;
        if (sheet) services.share_finished(true);
        EXPECT_EQ(poll().name, sheet ? WebServices::kSheetName : WebServices::kFallbackName);
    }
}

TEST_F(WebServicesTest, ASheetWhoseScreenHasEndedReportsToNobody) {
    const auto png = bytes("png");
    services.share("Just scored 5 on VELMORA!", png, snapshot);
    services.forget_share();
    services.share_finished(true);
    EXPECT_FALSE(poll().got);
    // The sheet has closed: the next share opens one and is reported.
    services.share("Just scored 6 on VELMORA!", png, snapshot);
    services.share_finished(true);
    // Checking completed alone is enough: poll() zeroes it first, so it is true only if poll_share
    // set it.
    EXPECT_TRUE(poll().completed);
}

TEST_F(WebServicesTest, TheListsAreTextsOfWhatTheBrowserKeepsForTheGamesDialog) {
    RecordCatalogue records;
    records.leaderboards = {{"LB_CLASSIC_BEST", "Best classic score", ""}, {"LB_CAMPAIGN", "Campaign", "mission "}};
    records.achievements = {{"ACH_SPECIALS_1", "1 special in one classic run"}, {"ACH_BOSS_10", "LENALPHA defeated"}};
    services.post_score("LB_CLASSIC_BEST", 41);
    services.post_achievement("ACH_BOSS_10");
    // Cleared after the two posts, so that the empty list checked at the end speaks for the two
    // show calls alone.
    browser.calls.clear();
    // A # parts the lines of the text. The campaign board got no score, so it reads "none yet" and
    // its "mission " text does not appear. In the achievements below, ## leaves an empty line
    // after the count, and the entries keep the catalogue's order, whether unlocked or not.
    EXPECT_EQ(services.show_leaderboards(records), "Best classic score: 41#Campaign: none yet#(kept in this browser)");
    EXPECT_EQ(services.show_achievements(records),
              "1 of 2 unlocked (kept in this browser)##[  ] 1 special in one classic run#[x] LENALPHA defeated");
    EXPECT_TRUE(browser.calls.empty()) << "the page shows nothing of its own";
}

TEST_F(WebServicesTest, TheGameServiceKeepsTheBestInTheSaveFolderAndSaysWhenItWrote) {
    int stored = 0;
    // Counts the writes. Of the four posts below only the first score and the first achievement
    // change anything, so the count ends at 2; the lower score of 9 and the repeated achievement
    // must not trigger it.
    services.game_service().on_stored = [&] { ++stored; };
    EXPECT_TRUE(services.service_available());
    services.post_score("LB_CLASSIC_BEST", 12);
    services.post_score("LB_CLASSIC_BEST", 9);   // lower: kept as it was, nothing written
    services.post_achievement("ACH_SPECIALS_1");
    services.post_achievement("ACH_SPECIALS_1");
    EXPECT_EQ(stored, 2);
    // Read back from the disk and not asked of services, so the test proves that 12 survived the
    // later 9 in the file itself. The last check makes sure that no temporary file stays beside
    // it.
    IniDoc doc(test::read_text(dir + "/game_service.ini"));
    EXPECT_EQ(doc.get("leaderboards", "LB_CLASSIC_BEST"), "12");
    EXPECT_EQ(doc.get("achievements", "ACH_SPECIALS_1"), "1");
    EXPECT_FALSE(std::filesystem::exists(dir + "/game_service.ini.tmp"));
}

} // namespace
} // namespace vel

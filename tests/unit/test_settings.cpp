// Settings: built-in values, a settings.ini in the save folder over them, every link through
// the one link check, and each game with its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include "engine/settings.hpp"
#include "headless_game.hpp"

namespace vel {
namespace {

// A page is http or https, in any case, with a host; the only mail link is the feedback
// mail's own; nothing with a space, a control character (C0, DEL, C1) or a bidirectional
// control in it, nor bytes that are not whole UTF-8, leaves the game.
TEST(LinkCheck, PagesWithAHostAndTheFeedbackMailAloneLeaveTheGame) {
    struct Case { std::string url; bool page, safe; };
    const Case cases[] = {
        {"https://velmora.game/store", true, true},
        {"http://example.org/a?b=c#d", true, true},
        {"HTTPS://EXAMPLE.ORG/", true, true},
        {"Http://example.org", true, true},
        {"https://user@example.org:8443/x", true, true},
        {"https://[::1]:8000/", true, true},
        {"https://例え.jp/ページ", true, true},
        {"https://", false, false},
        {"https:///path", false, false},
        {"https://?q=1", false, false},
        {"https://user@/x", false, false},
        {"https://:443/", false, false},
        {"https:example.org", false, false},
        {"ftp://example.org", false, false},
        {"javascript:alert(1)", false, false},
        {"file:///etc/passwd", false, false},
        {"mailto:feedback@velmora.game?subject=Velmora%20Feedback", false, true},
        {"mailto:feedback@velmora.game", false, false},
        {"mailto:x@example.org?attach=FILE", false, false},
        {"mailto:x@example.org?attach=FILE&subject=Velmora%20Feedback", false, false},
        {"MAILTO:feedback@velmora.game?subject=Velmora%20Feedback", false, false},
        {"https://a b", false, false},
        {"", false, false},
        {" https://x", false, false},
        {"https://x\ny", false, false},
        {std::string("https://x/\0y", 12), false, false},
        {"https://x/\x7f", false, false},
        {"https://x/\xc2\x85", false, false},              // U+0085, C1
        {"https://x/\xc2\x9f", false, false},              // U+009F, C1
        {"https://x/\xc2\xa0", true, true},                // U+00A0 is no control
        {"https://x/\xe2\x80\xae/evil", false, false},     // U+202E
        {"https://x/\xe2\x80\x8e", false, false},          // U+200E
        {"https://x/\xe2\x80\x8f", false, false},          // U+200F
        {"https://x/\xe2\x80\xaa", false, false},          // U+202A
        {"https://x/\xe2\x81\xa6", false, false},          // U+2066
        {"https://x/\xe2\x81\xa9", false, false},          // U+2069
        {"https://x/\xe2\x81\xaa", true, true},            // U+206A, past them
        {"https://x/\x85", false, false},                  // a lone byte, not UTF-8
        {"https://x/\xc0\xaf", false, false},              // an overlong '/'
        {"https://x/\xed\xa0\x80", false, false},          // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page_link(c.url), c.page) << c.url;
        EXPECT_EQ(safe_link(c.url), c.safe) << c.url;
    }
}

TEST(LinkCheck, TheFeedbackMailNeedsAPlainAddressBeforeItsSubject) {
    struct Case { const char* address; bool plain; };
    // Besides one @ with text on both sides, the domain needs a dot that is neither first, last
    // nor doubled. The characters ?, &, # and % are refused because in a mailto link they would
    // start or encode further fields, such as a cc beside the game's own subject.
    for (const Case& c : {Case{"feedback@velmora.game", true}, Case{"first.last+velmora@mail-host.example.org", true},
                          Case{"a@b.c?cc=other@x.y", false}, Case{"a@b.c&body=hi", false}, Case{"a@b.c#x", false},
                          Case{"a,b@c.d", false}, Case{"a@b@c.d", false}, Case{"@b.c", false}, Case{"a@", false},
                          Case{"a@localhost", false}, Case{"a@.b.c", false}, Case{"a@b..c", false}, Case{"a@b.c.", false},
                          Case{"a b@c.d", false}, Case{"a@b.c\n", false}, Case{"a%40b@c.d", false},
                          Case{"mailto:a@b.c", false}, Case{"", false}}) {
        EXPECT_EQ(plain_mail_address(c.address), c.plain) << c.address;
        const std::string link = feedback_mail_link(c.address);
        // A refused address gives an empty link, and since safe_link refuses the empty string too,
        // the two checks agree on every case here.
        EXPECT_EQ(link, c.plain ? std::string("mailto:") + c.address + "?subject=Velmora%20Feedback" : "") << c.address;
        EXPECT_EQ(safe_link(link), c.plain) << c.address;
    }
    EXPECT_FALSE(plain_mail_address(std::string("a@b.c\0d", 7)));
}

TEST(Settings, TheFileOverridesTheBuiltInValuesButNoLinkPassesUnchecked) {
    test::TempDir dir("settings");
    Settings s;
    s.load(dir.path);   // no file: the built-in values
    EXPECT_EQ(s.get("GAME_STORE_PAGE"), "https://velmora.game/store");
    EXPECT_EQ(s.get("FEEDBACK_MAIL_ADDRESS"), "feedback@velmora.game");
    EXPECT_EQ(s.get("NO_SUCH_SETTING"), "");
    std::ofstream(dir / "settings.ini") << "[settings]\n"
                                           "GAME_STORE_PAGE = https://store.example/velmora\n"
                                           "AUTHOR_SOCIAL_PAGE=javascript:alert(1)\n"
                                           "TESSALUNE_STORE_PAGE=\"https://tessalune.example/a b\"\n"
                                           "FEEDBACK_MAIL_ADDRESS=help@example.org\n"
                                           "ACH_SPECIALS_1=grand.specials.one\n"
                                           "UNKNOWN=1\n"
                                           "[other]\nLB_CAMPAIGN=elsewhere\n";
    s.load(dir.path);
    EXPECT_EQ(s.get("GAME_STORE_PAGE"), "https://store.example/velmora");
    EXPECT_EQ(s.get("AUTHOR_SOCIAL_PAGE"), "https://velmora.game/author");       // refused
    EXPECT_EQ(s.get("TESSALUNE_STORE_PAGE"), "https://velmora.game/tessalune");  // refused
    EXPECT_EQ(s.get("FEEDBACK_MAIL_ADDRESS"), "help@example.org");
    EXPECT_EQ(s.get("ACH_SPECIALS_1"), "grand.specials.one");
    EXPECT_EQ(s.get("LB_CAMPAIGN"), "LB_CAMPAIGN");
    EXPECT_EQ(s.get("UNKNOWN"), "");
    // A page that is a mail link, or has no host, or hides a control, keeps the built-in one;
    // a page in capitals is a page.
    std::ofstream(dir / "settings.ini") << "[settings]\n"
                                           "GAME_STORE_PAGE=HTTPS://STORE.EXAMPLE/VELMORA\n"
                                           "AUTHOR_SOCIAL_PAGE=mailto:x@example.org?attach=FILE\n"
                                           "TESSALUNE_STORE_PAGE=https://\n";
    s.load(dir.path);
    EXPECT_EQ(s.get("GAME_STORE_PAGE"), "HTTPS://STORE.EXAMPLE/VELMORA");
    EXPECT_EQ(s.get("AUTHOR_SOCIAL_PAGE"), "https://velmora.game/author");
    EXPECT_EQ(s.get("TESSALUNE_STORE_PAGE"), "https://velmora.game/tessalune");
    std::ofstream(dir / "settings.ini") << "[settings]\n"
                                           "AUTHOR_SOCIAL_PAGE=mailto:feedback@velmora.game?subject=Velmora%20Feedback\n"
                                           "TESSALUNE_STORE_PAGE=https://tessalune.example/\xe2\x80\xae" "exe.txt\n"
                                           "GAME_STORE_PAGE=https://store.example/\xc2\x85\n";
    s.load(dir.path);
    EXPECT_EQ(s.get("AUTHOR_SOCIAL_PAGE"), "https://velmora.game/author");
    EXPECT_EQ(s.get("TESSALUNE_STORE_PAGE"), "https://velmora.game/tessalune");
    EXPECT_EQ(s.get("GAME_STORE_PAGE"), "HTTPS://STORE.EXAMPLE/VELMORA");   // refused: the one before stays
    // A feedback address that would carry more than the game's subject keeps the one before.
    std::ofstream(dir / "settings.ini") << "[settings]\nFEEDBACK_MAIL_ADDRESS=help@example.org?bcc=x@y.z\n";
    s.load(dir.path);
    EXPECT_EQ(s.get("FEEDBACK_MAIL_ADDRESS"), "help@example.org");
}

TEST(Settings, TheDeveloperKeysTakeZeroOrOneAndAnythingElseIsToldAndLeavesThemOff) {
    test::TempDir dir("settings-keys");
    Settings s;
    s.load(dir.path);
    EXPECT_EQ(s.get("DEVELOPER_KEYS"), "0");
    struct Case { const char* value; const char* read; bool told; };
    for (const Case& c : {Case{"1", "1", false}, Case{"0", "0", false}, Case{"yes", "0", true},
                          Case{"2", "0", true}, Case{"", "0", true}, Case{"1 ", "1", false}}) {
        Settings fresh;
        std::ofstream(dir / "settings.ini", std::ios::trunc) << "[settings]\nDEVELOPER_KEYS=" << c.value << "\n";
#ifndef __EMSCRIPTEN__   // under node standard error passes the descriptor gtest captures
        testing::internal::CaptureStderr();
#endif
        fresh.load(dir.path);
#ifndef __EMSCRIPTEN__
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("DEVELOPER_KEYS takes 0 or 1, found \"" + std::string(c.value) + "\": the developer keys stay off") !=
                      std::string::npos, c.told)
            << "[" << c.value << "] " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.told ? 1 : 0) << err;
#endif
        EXPECT_EQ(fresh.get("DEVELOPER_KEYS"), c.read) << "[" << c.value << "]";
    }
}

TEST(Settings, EachGameReadsItsOwnFolderWhenItStarts) {
    test::HeadlessGame a("settings-a"), b("settings-b");
    // Written before start(), since that is when the folder is read; b has no file and must keep
    // the built-in page.
    std::ofstream(a.dir + "/settings.ini") << "[settings]\nGAME_STORE_PAGE=https://a.example/\n";
    a.start();
    b.start();
    EXPECT_EQ(a.game->settings.get("GAME_STORE_PAGE"), "https://a.example/");
    EXPECT_EQ(b.game->settings.get("GAME_STORE_PAGE"), "https://velmora.game/store");
    // The game opens only what passes the check.
    a.game->open_link(a.game->settings.get("GAME_STORE_PAGE"));
    a.game->open_link("javascript:alert(1)");
    // Counted from the first event, so a size of 1 also shows that the javascript link left none.
    const std::vector<PlatformEvent> events = a.game->events_since(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "open_url");
    EXPECT_EQ(events[0].value, "https://a.example/");
}

} // namespace
} // namespace vel

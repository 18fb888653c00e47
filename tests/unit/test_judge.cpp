// Judging a stop: every outcome by miss and energy, the points of classic mode and of each
// mission type, the gems, the sound and the wording, in one table.
#include <gtest/gtest.h>

#include <string>
#include "turn/judge.hpp"

namespace vel {
namespace {

// Each row is judged on its own by one call of judge_stop, so the rows may be reordered or
// extended freely. A miss up to and including the energy is survived: 5 against 5 gives outcome 1,
// 6 against 5 gives outcome 4. Energy is checked ahead of closeness, so a miss of 1 with no energy
// is a game over and not a 2-pointer.
TEST(JudgeStop, EveryOutcomeAsTheRulesGiveIt) {
    struct Case {
        const char* what;
        // In row order: the miss, the energy, whether a mission is played, its type, the score
        // before the stop, and whether the stop fell short of the target.
        Stop stop;
        // The situation is 3 for an exact stop, 2 for one off, 1 for any other miss within the
        // energy and 4 for a game over. dtarget is the full amount earned even when the score
        // stops at 0: with 2 left, a 3-pointer gives score 0 and dtarget 3. special is expected
        // only for 2- and 3-pointers of classic mode.
        int situation; double score, dtarget; int gems; bool special; const char* sound; const char* wording;
    };
    const Case cases[] = {
        // Classic mode: the score grows by the outcome.
        {"exact", {0, 30, false, "", 4, false}, 3, 7, 0, 3, true, "bulls_eye", ""},
        {"exact with no energy", {0, 0, false, "", 4, false}, 3, 7, 0, 3, true, "bulls_eye", ""},
        {"one off", {1, 30, false, "", 4, true}, 2, 6, 0, 2, true, "two_pointer_sound", ""},
        {"one off with no energy", {1, 0, false, "", 4, true}, 4, 4, 0, 0, false, "game_over", ""},
        {"two off", {2, 30, false, "", 4, true}, 1, 5, 0, 0, false, "success", "ALMOST!"},
        {"three off, past the target", {3, 30, false, "", 4, false}, 1, 5, 0, 0, false, "success_minor", "QUITE CLOSE!"},
        {"all the energy, short", {5, 5, false, "", 4, true}, 1, 5, 0, 0, false, "success", "MISSED BY 5"},
        {"one past the energy", {6, 5, false, "", 4, false}, 4, 4, 0, 0, false, "game_over", ""},
        {"the whole bar", {100, 30, false, "", 4, true}, 4, 4, 0, 0, false, "game_over", ""},
        // Missions: the score is what is left of the target.
        {"score: a 3-pointer takes 3, never below 0", {0, 30, true, "score", 2, false}, 3, 0, 3, 3, false, "bulls_eye", ""},
        {"score: within energy takes 1", {7, 30, true, "score", 5, true}, 1, 4, 1, 0, false, "success", "MISSED BY 7"},
        {"score: a game over takes nothing", {9, 8, true, "score", 5, true}, 4, 5, 0, 0, false, "game_over", ""},
        {"survive: any turn survived counts", {4, 30, true, "survive", 1, true}, 1, 0, 1, 0, false, "success", "MISSED BY 4"},
        {"survive: a 2-pointer counts one", {1, 30, true, "survive", 3, true}, 2, 2, 1, 2, false, "two_pointer_sound", ""},
        {"survive: a game over counts nothing", {9, 8, true, "survive", 3, true}, 4, 3, 0, 0, false, "game_over", ""},
        {"specials: a 3-pointer counts", {0, 30, true, "specials", 3, false}, 3, 2, 1, 3, false, "bulls_eye", ""},
        {"specials: a 2-pointer counts", {1, 30, true, "specials", 3, true}, 2, 2, 1, 2, false, "two_pointer_sound", ""},
        {"specials: within energy does not", {2, 30, true, "specials", 3, true}, 1, 3, 0, 0, false, "success", "ALMOST!"},
        {"3pointers: a 3-pointer counts", {0, 30, true, "3pointers", 2, false}, 3, 1, 1, 3, false, "bulls_eye", ""},
        {"3pointers: a 2-pointer does not", {1, 30, true, "3pointers", 2, false}, 2, 2, 0, 2, false, "two_pointer_sound", ""},
        {"2pointers: a 2-pointer counts", {1, 30, true, "2pointers", 2, false}, 2, 1, 1, 2, false, "two_pointer_sound", ""},
        {"2pointers: a 3-pointer does not", {0, 30, true, "2pointers", 2, false}, 3, 2, 0, 3, false, "bulls_eye", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Judgement j = judge_stop(c.stop);
        EXPECT_EQ(j.situation, c.situation);
        // Outcome numbers double as points except for 4, which earns 0; that is why classic mode
        // goes from 4 to 7, 6, 5 or stays at 4.
        EXPECT_EQ(j.points, c.situation == 4 ? 0 : c.situation);
        EXPECT_EQ(j.score, c.score);
        EXPECT_EQ(j.dtarget, c.dtarget);
        EXPECT_EQ(j.gems, c.gems);
        EXPECT_EQ(j.special, c.special);
        // Wrapped in a string so that the characters are compared; two plain char pointers would
        // be compared by address.
        EXPECT_EQ(std::string(j.sound), c.sound);
        EXPECT_EQ(j.wording, c.wording);
    }
}

// Only outcome 1 shows the wording passed in. The other three have fixed texts, which fits the
// empty wording their rows expect above.
TEST(JudgeStop, TheJudgementReadsItsOutcome) {
    EXPECT_EQ(judgement_text(1, "MISSED BY 7"), "MISSED BY 7");
    EXPECT_EQ(judgement_text(2, ""), "2-POINTER!");
    EXPECT_EQ(judgement_text(3, ""), "3-POINTER!");
    EXPECT_EQ(judgement_text(4, ""), "GAME OVER");
}

} // namespace
} // namespace vel

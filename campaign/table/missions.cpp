/*
 * Holds the campaign as one constant table and copies it, column by column, into parallel arrays
 * of the game state, so that one entry number reads the same row in each of them. The rows' order
 * carries meaning: story and boss entries are recognised by position through is_story_entry and
 * is_boss_entry, not by their text. start_up runs the copy before it looks up the selected entry's
 * type, and the ending screen later takes its story texts from the name array.
 */
#include "campaign/table/missions.hpp"

#include <cmath>

namespace vel {

namespace {

// One row, its fields in the order the braces fill them. The table's size is fixed at
// kMissionCount: a surplus row fails to compile, but a shortfall compiles and leaves the last rows
// with null text pointers and zeros. A row inserted in the middle shifts the later ones off their
// multiples of 11.
struct Entry {
    // A label, not a key: the letters C and R each appear on two story entries, and a mission's
    // number falls behind its position by one for each story entry after the first. Mission 11
    // stands at position 12, boss 70 at 76.
    const char* index;
    // Some stories are two adjacent literals, which the language joins with nothing between, so
    // the first must end in its own '#'.
    const char* name;   // story entries: the story text, lines joined by '#'
    const char* type;
    double target;      // bosses: starting health
    // Zero does not mark an entry as a boss or a story: mission 35 is a 3pointers entry that also
    // has 0.
    double power;       // starting energy
    // Zero outside the bosses, so target / hit has a meaning for bosses alone. Each boss's health
    // is a whole multiple of it: 28 / 4 gives 7 hits that end exactly at 0.
    double hit;         // bosses: health lost per hit
};

// A boss's hits to beat are target / hit.
constexpr Entry kEntries[kMissionCount] = {
    // Chapter 1
    {"C", "In a hall of dust#a bar fills with light.#Stop it where you mean.", "cutscene", 0, 0, 0},
    {"1", "BASIC", "score", 5, 20, 0},
    {"2", "SURVIVAL", "survive", 6, 30, 0},
    {"3", "PRECISE", "specials", 3, 30, 0},
    {"4", "TENSION", "score", 10, 25, 0},
    {"5", "ENDURE", "survive", 3, 10, 0},
    {"6", "2048", "score", 20, 48, 0},
    {"7", "BLITZ", "score", 5, 10, 0},
    {"8", "PERSIST", "survive", 7, 25, 0},
    {"9", "SINGLE", "specials", 1, 10, 0},
    {"10", "LENALPHA", "boss", 30, 0, 6},
    // Chapter 2
    {"C", "Lenalpha is silent now.#The machine wakes more#and hums a colder tune.#Steelo waits ahead.",
     "cutscene", 0, 0, 0},
    {"11", "UNO", "3pointers", 1, 30, 0},
    {"12", "CLASSIC", "score", 20, 30, 0},
    {"13", "CRYPTIC", "survive", 13, 30, 0},
    {"14", "BOETHIUS", "specials", 5, 25, 0},
    {"15", "NANO", "survive", 3, 5, 0},
    {"16", "RAPHAEL", "score", 15, 20, 0},
    {"17", "VITALIAN", "specials", 5, 20, 0},
    {"18", "TWINS", "3pointers", 2, 30, 0},
    {"19", "ETERNITY", "survive", 33, 99, 0},
    {"20", "STEELO", "boss", 28, 0, 4},
    // Chapter 3
    {"E", "Steelo bends and breaks.#Your hand is steady,#but the bar grows sly.#Kornator is listening.",
     "cutscene", 0, 0, 0},
    {"21", "ANOMALY", "2pointers", 7, 50, 0},
    {"22", "STINGY", "score", 12, 15, 0},
    {"23", "DIFFICULT", "specials", 7, 20, 0},
    {"24", "MARATHON", "survive", 20, 42, 0},
    {"25", "COLLECTION", "specials", 10, 30, 0},
    {"26", "PIPIN", "survive", 7, 14, 0},
    {"27", "CRAZY", "specials", 7, 20, 0},
    {"28", "EXACT", "score", 20, 20, 0},
    {"29", "ALONE", "3pointers", 5, 52, 0},
    {"30", "KORNATOR", "boss", 40, 0, 5},
    // Chapter 4
    {"R", "KORNATOR FALLS QUIET.#THE NUMBERS START#TO WHISPER YOUR NAME.#DEEPER IN THE GEARS#"
          "BRESTAGNATOR STIRS.",
     "cutscene", 0, 0, 0},
    {"31", "PICO", "specials", 2, 3, 0},
    {"32", "DURABILITY", "survive", 20, 40, 0},
    {"33", "IRRITATION", "3pointers", 3, 40, 0},
    {"34", "JURY", "specials", 12, 30, 0},
    {"35", "SINGULARITY", "3pointers", 1, 0, 0},
    {"36", "GAUNTLET", "survive", 12, 20, 0},
    {"37", "INSTABILITY", "score", 31, 30, 0},
    {"38", "PI", "2pointers", 3, 14, 0},
    {"39", "HITCHCOCK", "score", 39, 39, 0},
    {"40", "BRESTAGNATOR", "boss", 14, 0, 2},
    // Chapter 5
    {"G", "BRESTAGNATOR IS DUST.#YOU SEE THE BAR NOW#BEFORE IT MOVES.#SOMETHING SEES YOU TOO:#"
          "ANDROIDY.",
     "cutscene", 0, 0, 0},
    {"41", "CLOCKS", "score", 10, 10, 0},
    {"42", "BULLSEYE", "3pointers", 5, 50, 0},
    {"43", "FEIGENBAUM", "score", 46, 69, 0},
    {"44", "SIDEWAYS", "2pointers", 6, 20, 0},
    {"45", "EULER", "score", 57, 72, 0},
    {"46", "EMERGENCY", "survive", 9, 11, 0},
    {"47", "RONINS", "score", 47, 47, 0},
    {"48", "THREES", "specials", 3, 3, 0},
    {"49", "SAMURAI", "specials", 7, 7, 0},
    {"50", "ANDROIDY", "boss", 10, 0, 2},
    // Chapter 6
    {"O", "ANDROIDY POWERS DOWN.#ITS LAST LIGHT BLINKS#A WARNING IN CODE:#THE MACHINE IS NOT#"
          "MEASURING THE BAR.#IT IS MEASURING YOU.#CYBERDARK AWAITS.",
     "cutscene", 0, 0, 0},
    {"51", "SYMETRY", "score", 29, 29, 0},
    {"52", "REVOLUTION", "specials", 17, 89, 0},
    {"53", "DOLPHIN", "score", 14, 8, 0},
    {"54", "GOOGOL", "3pointers", 10, 100, 0},
    {"55", "NIGHTMARE", "specials", 14, 28, 0},
    {"56", "INCONCEIVABLE", "score", 45, 30, 0},
    {"57", "SE7EN", "survive", 4, 3, 0},
    {"58", "TAU", "3pointers", 6, 28, 0},
    {"59", "JENNY", "score", 86, 75, 0},
    {"60", "CYBERDARK", "boss", 21, 0, 3},
    // Chapter 7
    {"R", "CYBERDARK COLLAPSES.#ONE DOOR REMAINS.#BEHIND IT, A HEARTBEAT:#GOROMEGA.",
     "cutscene", 0, 0, 0},
    {"61", "RAMANUJAN", "survive", 17, 29, 0},
    {"62", "ORWELL", "specials", 19, 84, 0},
    {"63", "SANSOVINO", "3pointers", 15, 70, 0},
    {"64", "SHOKI", "2pointers", 7, 20, 0},
    {"65", "FULTON", "specials", 19, 46, 0},
    {"66", "PHI", "survive", 16, 18, 0},
    {"67", "PERFECTION", "specials", 10, 10, 0},
    {"68", "COMPLETION", "3pointers", 10, 20, 0},
    {"69", "SHINNING", "score", 23, 7, 0},
    {"70", "GOROMEGA", "boss", 50, 0, 10},
    // The end
    {"P", "GOROMEGA IS STILL.#THE HUM FADES AWAY.#THE BAR FILLS ONE LAST#TIME AND STOPS ITSELF#"
          "EXACTLY WHERE YOU#WANTED IT TO.#THE MACHINE IS YOURS.#THE END.",
     "cutscene", 0, 0, 0},
};

} // namespace

void prepare_missions(GameState& st) {
    for (int n = 0; n < kMissionCount; ++n) {
        const Entry& e = kEntries[n];
        st.mission_index[n] = e.index;
        st.mission_name[n] = e.name;
        st.mission_type[n] = e.type;
        st.mission_target[n] = e.target;
        st.mission_power[n] = e.power;
        // The flag comes from the position (10, 21 and so on), so a row typed "boss" anywhere else
        // would not get it.
        st.mission_boss[n] = is_boss_entry(n) ? 1 : 0;
        st.mission_bdecreased[n] = e.hit;
    }
}

} // namespace vel

/*
 * Fills each room when it begins. install_rooms registers the campaign kinds and stores one
 * callback in room_start; its switch either creates a single controller element at 0, 0 or hands
 * over to a start-up function, as the starting and mission rooms do.
 */
#include "app/screens.hpp"

#include "campaign/mission_room_controller.hpp"
#include "campaign/table/start_up.hpp"
#include "campaign/upper_kinds.hpp"
#include "engine/game.hpp"
#include "extras/extras_controller.hpp"
#include "results/results_controller.hpp"
#include "shop/shop_controller.hpp"
#include "turn/controllior.hpp"

namespace vel {

// The callback captures nothing and works on the game passed to it, so it does not hold on to g.
void install_rooms(Game& g) {
    install_campaign_kinds(g);
    g.room_start = [](Game& game, RoomId r) {
        switch (r) {
        case RoomId::Starting_Room:
            start_up(game);
            break;
        case RoomId::Main_Room:
            // The play screen is drawn straight to the display.
            game.draw.set_app_surface(false);
            game.create<controllior>(0, 0);
            break;
        case RoomId::Results_Room:
            game.create<results_controller>(0, 0);
            break;
        case RoomId::Mission_Room:
            start_campaign_map(game);
            break;
        case RoomId::Shop_Room:
            game.create<shop_controller>(0, 0);
            break;
        case RoomId::Help_Room:
            game.create<extras_controller>(0, 0);
            break;
        case RoomId::count:
            break;
        }
    };
}

} // namespace vel

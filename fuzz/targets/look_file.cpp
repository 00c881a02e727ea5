// SPDX-License-Identifier: GPL-2.0-or-later
// auto.look, the game window's look beside the autosave: read on bytes,
// written and read again, and brought back by «Продолжить» over a fresh
// window. A damaged file brings nothing back; a bitmap is whole.

#include "persistence/look_file.h"
#include "fuzz_support.h"
#include "interpreter/autosave.h"
#include "interpreter/game.h"
#include "interpreter/window_look.h"
#include "persistence/slot_file.h"
#include "recording_screen.h"

namespace vkr::fuzz {
namespace {

// Reads the input as a look file directly and through continueGame, and checks that the two agree.
// A look that parses must survive being written and read again, then appear in the window; one
// that does not must leave the fresh window unchanged. The shared folder is cleared for each
// input, so no earlier file takes part.
void checkRead(const SavedLook& read) {
    const bool bitmap = read.drawing == SavedLook::Drawing::Bitmap;
    require(read.pixels.size() == (bitmap ? SavedLook::kDrawingPixels : 0),
            "a drawing that is not a whole bitmap");
    require(readLookFile(writeLookFile(read)) == read,
            "a look written from a read one reads as another");
}

}  // namespace
}  // namespace vkr::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vkr::fuzz;
    runInput([&] {
        const std::string_view bytes = asBytes(data, size);
        const std::optional<vkr::SavedLook> read = vkr::readLookFile(bytes);
        if (read) checkRead(*read);

        scenarioFolder().clear();
        // A valid default game, so that continueGame has a slot to load whatever the look's bytes
        // are.
        scenarioFolder().write("saves/auto.gms", vkr::writeSlotFile(vkr::SavedGame{}));
        scenarioFolder().write("saves/auto.look", bytes);
        vkr::Game game;
        scenarioFolder().placeGame(game);
        // Copied before continueGame, as the state a refused look must leave.
        const vkr::WindowLook fresh = game.look;
        RecordingScreen screen;
        require(guarded([&] { vkr::continueGame(game, screen); }), "the autosave did not load");
        // Turns the live window back into the saved form, so it can be compared with what was read
        // from the bytes.
        const vkr::SavedLook shown = vkr::savedLookOf(game);
        if (!read) {
            require(game.look == fresh, "a damaged look changed the window");
        } else {
            require(shown.drawing == read->drawing && shown.pixels == read->pixels,
                    "the drawing came back as another");
            require(shown.nextCaption == read->nextCaption &&
                        shown.inventoryButtonShown == read->inventoryButtonShown,
                    "the window came back with another look");
        }
        checkGame(game);
    });
    return 0;
}

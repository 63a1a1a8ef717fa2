/*
 * Rewrites the note from the current storage state on every update, so a late answer appears
 * without a listener. The switch has no default: a newly added state would leave the previous text
 * standing until it gets a case.
 */
#include "progression/StorageNote.h"

#include "engine/platform/StorageDurability.h"

using engine::StorageDurability;

void StorageNote::Update() {
    if (!note) return;
    switch (StorageDurability::state()) {
        case StorageDurability::State::unknown:
            note->text.clear();
            break;
        case StorageDurability::State::kept:
            note->text = "Storage: kept by the browser.";
            break;
        case StorageDurability::State::refused:
            note->text =
                "Storage: not granted. The browser may clear saved progress when space runs "
                "low; installing the game keeps it.";
            break;
        case StorageDurability::State::unavailable:
            note->text = "Storage: this browser cannot keep it for sure.";
            break;
    }
}

/*
 * Holds the two shared settings records and turns a file-order index into the address of a field,
 * so that other code can loop over the settings by number.
 */
#include "core/Settings.hpp"

namespace core {

KeyBindings keyBindings;
SoundSettings soundSettings;

std::int32_t* BindingField(KeyBindings& b, int index) {
    switch (index) {
        case 0: return &b.left;
        case 1: return &b.right;
        case 2: return &b.down;
        case 3: return &b.jump;
        case 4: return &b.parry;
        case 5: return &b.dash;
        case 6: return &b.interact;
        case 7: return &b.heal;
        case 8: return &b.cloudCreation;
        default: return nullptr;
    }
}

std::int32_t* VolumeField(SoundSettings& s, int index) {
    switch (index) {
        case 0: return &s.masterVolume;
        case 1: return &s.musicVolume;
        case 2: return &s.soundsVolume;
        default: return nullptr;
    }
}

// The type is the index: 1 reads musicVolume, while 3 finds no field and gives 0.
int VolumeForType(int type) {
    const std::int32_t* field = VolumeField(soundSettings, type);
    return field ? *field : 0;
}

}  // namespace core

#pragma once
// A one-line text box. The player edits text; the game fills it and reads it
// back. It holds whatever was typed, so readers must validate it.
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class InputField : public Component {
public:
    std::string text;
};

}  // namespace engine

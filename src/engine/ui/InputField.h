#pragma once
// A one-line text entry. The event system focuses it when pressed; while
// focused it takes the typed text (Input::inputString), Backspace, Delete,
// the arrow keys, Home and End, and Return ends the edit. Its Text shows
// the value; the placeholder shows while it is empty and not focused.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Text;

class InputField : public Component {
public:
    enum class ContentType { Standard, IntegerNumber };
    using Listener = std::function<void(const std::string&)>;

    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;

    const std::string& text() const { return _text; }
    // Sets the value (clipped to the limit and content type) and tells onValueChanged.
    void SetText(const std::string& value);
    void AddValueChangedListener(Listener l) { _onChanged.push_back(std::move(l)); }
    void AddEndEditListener(Listener l) { _onEnd.push_back(std::move(l)); }

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Caret position in codepoints and whether it shows this frame.
    int caretPosition() const { return _caret; }
    bool caretVisible() const { return _focused && _blink < 0.5f; }
    // The focused field, if any (the platform starts text input for it).
    static InputField* focused() { return _current; }

    void Update() override;
    void OnDisable() override { DeactivateInputField(); }

private:
    void ApplyKeys();
    void Insert(const std::string& typed);
    void Refresh();

    static inline InputField* _current = nullptr;
    std::string _text;
    int _caret = 0;
    bool _focused = false;
    float _blink = 0;
    std::vector<Listener> _onChanged, _onEnd;
};

}  // namespace engine

/*
 * Keeps an edited string, its caret and the keyboard focus. While focused, Update passes typed
 * characters to Insert and then handles the editing keys; both rebuild the text through SetText,
 * which filters it, refreshes the widgets and tells listeners about a change. _current holds the
 * field with the focus, so activating one ends the other. The caret counts codepoints, not bytes,
 * so edits decode the UTF-8 and encode it again.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

bool Allowed(InputField::ContentType t, std::uint32_t cp, size_t at) {
    if (cp < 32 || cp == 127) return false;
    if (t == InputField::ContentType::IntegerNumber)
        return (cp >= '0' && cp <= '9') || (cp == '-' && at == 0);
    return true;
}

}  // namespace

void InputField::SetText(const std::string& value) {
    std::vector<std::uint32_t> kept;
    // Position and limit are judged on what was kept so far: an integer field with limit 3 turns
    // "1-234" into "123".
    for (std::uint32_t cp : DecodeUtf8(value))
        if (Allowed(contentType, cp, kept.size()) &&
            (characterLimit <= 0 || static_cast<int>(kept.size()) < characterLimit))
            kept.push_back(cp);
    const std::string next = EncodeUtf8(kept);
    _caret = std::min(_caret, static_cast<int>(kept.size()));
    const bool changed = next != _text;
    _text = next;
    Refresh();
    // Walks a copy of the list, so a listener may add or remove listeners during the call.
    if (changed)
        for (const auto& l : std::vector<Listener>(_onChanged)) l(_text);
}

void InputField::ActivateInputField() {
    if (!interactable) return;
    if (_current && _current != this) _current->DeactivateInputField();
    _current = this;
    _focused = true;
    _blink = 0;
    _caret = static_cast<int>(DecodeUtf8(_text).size());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Focus is cleared before the listeners run, so a listener can activate another field.
    _focused = false;
    if (_current == this) _current = nullptr;
    Refresh();
    for (const auto& l : std::vector<Listener>(_onEnd)) l(_text);
}

void InputField::Insert(const std::string& typed) {
    auto cps = DecodeUtf8(_text);
    for (std::uint32_t cp : DecodeUtf8(typed)) {
        if (!Allowed(contentType, cp, static_cast<size_t>(_caret))) continue;
        if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
        cps.insert(cps.begin() + _caret, cp);
        ++_caret;
    }
    SetText(EncodeUtf8(cps));
}

void InputField::ApplyKeys() {
    auto cps = DecodeUtf8(_text);
    const int n = static_cast<int>(cps.size());
    if (Input::GetKeyDown(Key::Backspace) && _caret > 0) {
        // With the caret at 2 in "abc" this erases index 1, the b, and leaves the caret at 1.
        cps.erase(cps.begin() + --_caret);
        SetText(EncodeUtf8(cps));
    } else if (Input::GetKeyDown(Key::Delete) && _caret < n) {
        cps.erase(cps.begin() + _caret);
        SetText(EncodeUtf8(cps));
    }
    if (Input::GetKeyDown(Key::Left)) _caret = std::max(0, _caret - 1);
    // The text may just have shrunk, so its length is taken again instead of using n.
    if (Input::GetKeyDown(Key::Right))
        _caret = std::min(static_cast<int>(DecodeUtf8(_text).size()), _caret + 1);
    if (Input::GetKeyDown(Key::Home)) _caret = 0;
    if (Input::GetKeyDown(Key::End)) _caret = static_cast<int>(DecodeUtf8(_text).size());
}

void InputField::Update() {
    if (!_focused) return;
    _blink = std::fmod(_blink + scene().clock().deltaTime(), 1.0f);
    if (!Input::inputString().empty()) Insert(Input::inputString());
    ApplyKeys();
    // Return comes last, so text typed in the same frame is already in what the end listeners get.
    if (Input::GetKeyDown(Key::Return)) DeactivateInputField();
}

void InputField::Refresh() {
    if (textComponent) textComponent->text = _text;
    if (placeholder) placeholder->gameObject()->SetActive(_text.empty() && !_focused);
}

}  // namespace engine

#pragma once
// Guards callbacks that a component hands to a platform service: the
// service may answer after the component (or the whole scene, on a reload)
// is gone, and a guarded callback then does nothing.
//
//   class Offer : public Component {
//       Lifetime _lifetime;
//       void Click() { Service::Show(_lifetime.Guard([this](bool ok) { ... })); }
//   };
#include <memory>
#include <utility>

namespace engine {

class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    template <class F>
    auto Guard(F f) const {
        return [alive = std::weak_ptr<const char>(_token), f = std::move(f)](auto&&... args) {
            if (alive.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const char> _token = std::make_shared<const char>('\0');
};

}  // namespace engine

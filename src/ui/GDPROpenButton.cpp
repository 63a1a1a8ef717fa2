/*
 * Ties the button to the privacy settings and asks at start whether it should stay visible.
 */
#include "ui/GDPROpenButton.h"

#include "engine/platform/PublisherService.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

void GDPROpenButton::Start() {
    using engine::PublisherService;
    PublisherService::RequestPrivacyApplicability(_lifetime.Guard([this](bool applies) {
        if (!applies) gameObject()->SetActive(false);
    }));
    // This listener captures nothing, so it needs no lifetime guard.
    gameObject()->GetComponent<engine::Button>()->AddListener(
        [] { PublisherService::ShowPrivacySettings(); });
}

// One frame of a boss-like scene (six ring walls out to radius 32, 500
// balls, confetti, the full interface and a scrolling list): the renderer's
// own CPU work, and whole frames drawn by Mesa's software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMesh.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "testbed/DemoScene.h"

using namespace engine;

namespace {

// A level-map-like list on its own canvas: 24 rows of a button and a label.
void AddList(Scene& s) {
    SceneObject* canvas = s.CreateObject("ListCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 1;
    SceneObject* view = s.CreateObject("View", canvas->transform());
    auto* vrt = view->AddComponent<RectTransform>();
    vrt->SetAnchor({0.5f, 0.5f});
    vrt->sizeDelta = {300, 1200};
    view->transform()->SetLocalPosition({-380, 0, 0});
    auto* scroll = view->AddComponent<ScrollView>();
    scroll->viewport = vrt;
    SceneObject* content = s.CreateObject("Content", view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->SetAnchor({0.5f, 1});
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {300, 24 * 110};
    scroll->content = crt;
    for (int i = 0; i < 24; ++i) {
        SceneObject* row = s.CreateObject("Row", content->transform());
        auto* rt = row->AddComponent<RectTransform>();
        rt->SetAnchor({0.5f, 1});
        rt->sizeDelta = {280, 96};
        row->transform()->SetLocalPosition({0, -60.0f - 110.0f * static_cast<float>(i), 0});
        auto* img = row->AddComponent<Image>();
        img->color = {1, 1, 1, 0.8f};
        img->cornerRadius = 30;
        row->AddComponent<Button>();
        SceneObject* label = s.CreateObject("Label", row->transform());
        label->AddComponent<RectTransform>()->Stretch();
        auto* t = label->AddComponent<Text>();
        t->text = "Level " + std::to_string(100 - i);
        t->fontSize = 48;
        t->color = {0.2f, 0.2f, 0.3f, 1};
    }
    scroll->Awake();
}

std::unique_ptr<Scene> BossScene() {
    auto s = std::make_unique<Scene>();
    DemoConfig c;
    c.rings = 6;
    c.balls = 500;
    BuildDemoScene(*s, c);
    AddList(*s);
    for (int i = 0; i < 30; ++i) s->Frame(1.0f / 60);  // confetti in the air
    return s;
}

Font* EnsureFont() {
    if (!Font::Default()) {
        std::string error;
        Font::SetDefault(Font::LoadDefault(error));
    }
    return Font::Default();
}

// Gathering, instance data and interface geometry: what the renderer does
// on the CPU before any GL call.
void BM_RendererCpuWork(benchmark::State& state) {
    if (!EnsureFont()) return state.SkipWithError("no font");
    auto scene = BossScene();
    const Vec2 screen(1080, 1920);
    RenderQueue queue;
    CanvasMesh mesh;
    for (auto _ : state) {
        queue.Collect(*scene, {1, 0, 0}, {0, 1, 0});
        size_t vertices = 0;
        for (Canvas* c : Canvas::Active(*scene)) {
            mesh.Build(*c, screen, Font::Default());
            vertices += mesh.vertices().size();
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["batches"] = static_cast<double>(queue.batches().size());
}
BENCHMARK(BM_RendererCpuWork)->Unit(benchmark::kMillisecond);

struct Gl {
    Window window;
    FrameTarget target;
    Renderer renderer;
    std::string error;
    Gl(int w, int h, int samples) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        o.vsync = false;
        if (!window.Open(o, error)) return;
        if (!target.Create(w, h, samples, window.colorFormat()))
            error = "no framebuffer";
        else if (!renderer.Init(error))
            return;
        Screen::SetSize(w, h);
    }
};

// Whole frames, finished (glReadPixels of one pixel waits for the picture).
void BM_FrameLlvmpipe(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Gl gl(w, h, static_cast<int>(state.range(2)));
    if (!gl.error.empty()) return state.SkipWithError(gl.error.c_str());
    if (!EnsureFont()) return state.SkipWithError("no font");
    auto scene = BossScene();
    double prepare = 0, submit = 0;
    unsigned char px[4];
    // The first frame uploads meshes, textures and the font atlas.
    gl.renderer.Render(*scene, w, h, gl.target.framebuffer());
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    for (auto _ : state) {
        gl.renderer.Render(*scene, w, h, gl.target.framebuffer());
        // Resolved into the back buffer, as a windowed frame is.
        gl.target.ResolveTo(0, w, h);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        prepare += gl.renderer.stats().prepareMs;
        submit += gl.renderer.stats().submitMs;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["drawCalls"] = gl.renderer.stats().drawCalls;
    state.counters["instances"] = gl.renderer.stats().instances;
    state.counters["triangles"] = static_cast<double>(gl.renderer.stats().triangles);
    state.counters["prepareMs"] = prepare / n;
    state.counters["submitMs"] = submit / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameLlvmpipe)
    ->ArgNames({"w", "h", "samples"})
    ->Args({1080, 1920, 1})
    ->Args({1080, 1920, 4})
    ->Args({540, 960, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

#include "tests/harness/harness.h"

#include <filesystem>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "levels/game.h"
#include "services/store.h"

namespace harness {

std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zestoria-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    return buf.data();
}

void removeTree(const std::string& dir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

Run::Run(RunOptions options) : mOptions(std::move(options)) {
    game::resetStatics();
    mEngine = std::make_unique<eng::Engine>();
    eng::setEngine(mEngine.get());
    game::registerScenes(*mEngine);
    mBackend = eng::makeHeadlessBackend({});
    eng::setAudioDevice(&mAudio);
    eng::setLogSink([this](const std::string& line) { mLog.push_back(line); });
    eng::random().seed(mOptions.seed);
    mDataDir = mOptions.dataDir;
    if (mDataDir.empty()) {
        mDataDir = makeTempDir();
        mOwnDir = true;
    }
    eng::settings().reset();
    eng::settings().open(mDataDir);
    mEngine->setViewport(mBackend->outputSize());
    // No test opens a real browser: addresses are only recorded.
    store::setOpener([this](const std::string& url) {
        mOpenedUrls.push_back(url);
        return true;
    });
}

Run::~Run() {
    mEngine.reset();
    eng::setEngine(nullptr);
    eng::setAudioDevice(nullptr);
    eng::setLogSink({});
    eng::settings().reset();
    game::resetStatics();
    store::setOpener({});
    if (mOwnDir) removeTree(mDataDir);
}

void Run::load(const std::string& scene) {
    if (mOptions.longLived && !mLongLivedMade) {
        game::createLongLivedObjects(*mEngine);
        mLongLivedMade = true;
    }
    if (!mEngine->loadScene(scene)) ADD_FAILURE() << "no scene named " << scene;
}

void Run::step(const std::vector<eng::PointerEvent>& events) {
    mEngine->setViewport(mBackend->outputSize());
    mEngine->frame(mOptions.frameSeconds, events);
    mAudio.update();
}

void Run::frames(int n) {
    for (int i = 0; i < n; ++i) step({});
}

void Run::seconds(float s) {
    int n = int(std::ceil(s / mOptions.frameSeconds - 1e-4f));
    frames(std::max(n, 0));
}

bool Run::until(const std::function<bool()>& pred, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += mOptions.frameSeconds) {
        if (pred()) return true;
        step({});
    }
    return pred();
}

eng::GameObject* Run::find(const std::string& name) const { return mEngine->find(name); }

std::string Run::topAt(const std::string& name) {
    eng::GameObject* hit = mEngine->hitTest(screenOf(name));
    return hit ? hit->name : "";
}

void Run::pointerDown(eng::Vec2 s) {
    mPointer = s;
    step({{eng::PointerEvent::Down, s}});
}
void Run::pointerMove(eng::Vec2 s) {
    mPointer = s;
    step({{eng::PointerEvent::Move, s}});
}
void Run::pointerUp(eng::Vec2 s) {
    mPointer = s;
    step({{eng::PointerEvent::Up, s}});
}
void Run::pointerUp() { pointerUp(mPointer); }

void Run::press(const std::string& name) {
    eng::GameObject& o = obj(name);  // throws when missing
    eng::Vec2 at = mEngine->screenPointOf(o);
    eng::GameObject* hit = mEngine->hitTest(at);
    if (hit != &o)
        ADD_FAILURE() << "press on '" << name << "' lands on '" << (hit ? hit->name : std::string("nothing")) << "'";
    pointerDown(at);
}

void Run::tap(const std::string& name) {
    press(name);
    pointerUp();
}

void Run::tapAt(eng::Vec2 screen) {
    pointerDown(screen);
    pointerUp(screen);
}

void Run::dragAlong(const std::string& name, const std::vector<eng::Vec2>& path, int framesPerStep) {
    press(name);
    for (auto& w : path) {
        pointerMove(mEngine->worldToScreen(w));
        frames(std::max(framesPerStep - 1, 0));
    }
    pointerUp();
}

bool Run::logged(const std::string& line) const {
    for (auto& l : mLog)
        if (l == line) return true;
    return false;
}

bool Run::savePicture(const std::string& file) {
    mBackend->requestPicture(true);
    eng::Renderer* r = mBackend->renderer();
    if (!r) return false;
    mEngine->setViewport(r->outputSize());
    r->draw(mEngine->buildDrawList(), mEngine->letterboxColor);
    bool ok = r->savePng(file);
    mBackend->requestPicture(false);
    return ok;
}

}  // namespace harness

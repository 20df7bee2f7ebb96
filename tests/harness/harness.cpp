#include "tests/harness/harness.h"

#include <filesystem>

#include "core/control_data.h"
#include "core/control_games.h"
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

eng::GameObject* Run::find(const std::string& name) const { return mEngine->find(name); }

void Run::missed(const std::string& name, const eng::GameObject* hit) {
    ADD_FAILURE() << "press on '" << name << "' lands on '" << (hit ? hit->name : std::string("nothing")) << "'";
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

LevelRun::LevelRun(const level::Definition& d, RunOptions options, int settleFrames)
    : Run(std::move(options)), def(d), lv(ControlData::levelOfScene(d.scene)) {
    ControlGames::mLevel = lv;
    load(d.sceneName());
    frames(settleFrames);
}

}  // namespace harness

/*
 * Runs the game inside the test process on a headless backend, with the engine, audio device, log
 * sink, settings and store opener installed globally for the lifetime of a Run. The constructor
 * installs them, load and step drive the engine, and the destructor takes them down again. Because
 * that state is shared by the process, one Run must end before the next begins.
 */
#include "tests/harness/harness.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <thread>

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
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    return buf.data();
}

void removeTree(const std::string& dir) {
    // With an error code the removal reports failure without throwing, which matters because ~Run
    // calls this.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

bool finishesWithoutHanging(const std::string& fifo, const std::function<void()>& fn, float seconds) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        // fn must not throw: an exception leaving a thread's function ends the process.
        fn();
        done.set_value();
    });
    bool inTime = finished.wait_for(std::chrono::duration<float>(seconds)) == std::future_status::ready;
    // Repeats every 100 ms because fn may open the FIFO more than once, or not yet be reading when
    // the first attempt is made.
    while (!inTime && finished.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        // With O_NONBLOCK, opening for writing fails at once when there is no reader, so this
        // thread cannot get stuck itself.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    worker.join();
    return inTime;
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
    eng::settings().setRules(ControlData::storeRules());
    eng::settings().open(mDataDir);
    mEngine->setViewport(mBackend->outputSize());
    // No test opens a real browser: addresses are only recorded.
    store::setOpener([this](const std::string& url) {
        mOpenedUrls.push_back(url);
        return true;
    });
}

Run::~Run() {
    // The engine goes first, while the audio device, log sink and settings are still in place for
    // whatever its destruction runs. The sink and the opener capture this, so both must be cleared
    // before the members die.
    mEngine.reset();
    eng::setEngine(nullptr);
    eng::setAudioDevice(nullptr);
    eng::setLogSink({});
    eng::settings().reset();
    game::resetStatics();
    store::setOpener({});
    // A directory given in the options is kept, so a later Run can open the same settings.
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

int Run::plays(const std::string& clip) const {
    int n = 0;
    // Adds 1 for each match, since the comparison converts to 0 or 1.
    for (auto& c : mAudio.audiblePlays()) n += c == clip;
    return n;
}

bool Run::logged(const std::string& line) const {
    for (auto& l : mLog)
        if (l == line) return true;
    return false;
}

eng::Renderer* Run::drawPicture() {
    mBackend->requestPicture(true);
    eng::Renderer* r = mBackend->renderer();
    if (r) {
        // The viewport follows the renderer's own size for this drawing; the next step sets it
        // back to the backend's.
        mEngine->setViewport(r->outputSize());
        r->draw(mEngine->buildDrawList(), mEngine->letterboxColor);
    }
    mBackend->requestPicture(false);
    return r;
}

bool Run::render() { return drawPicture() != nullptr; }

eng::Picture Run::picture() {
    // The cast also yields null when nothing was drawn, so both cases end in an empty picture.
    auto* r = dynamic_cast<eng::SdlRenderer*>(drawPicture());
    return r ? r->readPixels() : eng::Picture{};
}

bool Run::savePicture(const std::string& file) {
    eng::Renderer* r = drawPicture();
    return r && r->savePng(file);
}

LevelRun::LevelRun(const level::Definition& d, RunOptions options, int settleFrames)
    : Run(std::move(options)), def(d), lv(ControlData::levelOfScene(d.scene)) {
    // Set before the load, so scripts that start during the load or the settling frames already
    // find their level number.
    ControlGames::mLevel = lv;
    load(d.sceneName());
    frames(settleFrames);
}

}  // namespace harness

// The entry: single instance, mode letter, dispatch and the steps of each mode.
#include "Zerpo.h"

#include "forms/Conversion.h"
#include "forms/HandlerGuard.h"
#include "forms/StartTrace.h"

namespace zerpo {

char ModeLetter(const std::vector<std::string>& args) {
    if (args.empty() || args[0].size() < 2) return 'C';
    const char c = args[0][1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

Mode ModeOf(const std::vector<std::string>& args) {
    switch (ModeLetter(args)) {
    case 'C': return Mode::Settings;
    case 'A': return Mode::Password;
    case 'L':
    case 'P': return Mode::Preview;
    default: return Mode::Show;
    }
}

std::unique_ptr<TForm1> StartScene(ScenePlatform& platform, bool preview, std::function<void()> showApplicationWindow) {
    auto scene = std::make_unique<TForm1>(
        SceneEnvironment{[&platform] { return platform.UtcNow(); }, std::move(showApplicationWindow)});
    TraceStart("scene described (1x pictures)");
    Form1 = scene.get();
    platform.CreateSceneWindow(*scene, PreviewParent);
    TraceStart("scene window created (pictures at its scale)");
    // The scene opens all the same when its creation sequence fails.
    GuardedCall([&platform](const Exception& e) { platform.ShowHandlerError(e); },
                [&scene] { scene->FormCreate(scene.get()); });
    platform.ShowSceneMaximized(*scene);
    TraceStart("scene window shown");
    if (preview) {
        platform.SetSceneBounds(*scene, 0, 0, WrapSub(PreviewRect.Right, PreviewRect.Left),
                                WrapSub(PreviewRect.Bottom, PreviewRect.Top));
    }
    scene->CloseOnInput = !preview;
    return scene;
}

void DestroyScene(ScenePlatform& platform, TForm1& scene) {
    platform.HideSceneWindow(scene);
    scene.FormDestroy(&scene);
    platform.DestroySceneWindow(scene);
}

int RunZerpo(EntryPlatform& platform, const std::vector<std::string>& args) {
    // One step: creating the object tells whether it existed, so two starts at the same moment
    // cannot both run.
    if (!platform.CreateInstanceLock(kInstanceMutexName)) return 0;
    const Mode mode = ModeOf(args);
    if (mode != Mode::Settings) platform.AddToolWindowStyle();

    const auto showApplicationWindow = [&platform] { platform.ShowApplicationWindow(); };
    std::unique_ptr<TForm1> scene;
    int status = 0;
    try {
        switch (mode) {
        case Mode::Password:
            platform.ShowMessage(kPasswordMessage);
            break;
        case Mode::Settings: {
            platform.SetApplicationTitle(kSettingsTitle);
            TForm2 dialog;
            Form2 = &dialog;
            platform.RunSettingsDialog(dialog);
            Form2 = nullptr;
            break;
        }
        case Mode::Preview:
            PreviewParent = StrToInt(args.size() > 1 ? std::string_view(args[1]) : std::string_view());
            // Handle 0 names no window. Taken as "no pane", it would open a top-level scene that
            // ignores input and holds the single-instance lock with nothing to end it.
            if (PreviewParent == 0) throw platform.NoSuchWindowError();
            platform.GetWindowRect(PreviewParent, PreviewRect);
            scene = StartScene(platform, true, showApplicationWindow);
            platform.RunMessageLoop(*scene);
            break;
        case Mode::Show:
            scene = StartScene(platform, false, showApplicationWindow);
            platform.RunMessageLoop(*scene);
            break;
        }
    } catch (const Exception& e) {
        platform.ReportUncaughtError(e);
        status = 1;
    } catch (const std::exception& e) {
        platform.ReportUncaughtError(Exception("Exception", e.what()));
        status = 1;
    }
    Form2 = nullptr;
    if (scene) DestroyScene(platform, *scene);
    return status;
}

}  // namespace zerpo

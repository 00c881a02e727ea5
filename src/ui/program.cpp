#include "program.h"

#include <QApplication>

#include "tform1.h"
#include "tform2.h"
#include "tform3.h"
#include "tform4.h"
#include "tform5.h"

namespace vkr::ui {

Program::Program(const QString& baseDir, Dialogs& boxes, AudioOutput& audio) : dialogs(boxes) {
    game.scenario.baseDir = baseDir.toStdString();
    music_ = makeMusicPlayer(audio);
    sound_ = makeSoundPlayer(audio);
    launcher_ = std::make_unique<TForm1>(*this);
    title_ = std::make_unique<TForm2>(*this);
    game_ = std::make_unique<TForm3>(*this);
    slots_ = std::make_unique<TForm4>(*this);
    options_ = std::make_unique<TForm5>(*this);
}

Program::~Program() = default;

void Program::endProgram() {
    if (ending_) return;
    ending_ = true;
    for (QTimer* timer :
         {&game_->obrab, &game_->quake, &game_->slideshower, &game_->shower, &launcher_->zagrscnr,
          &launcher_->avtostartload, &launcher_->savegame, &launcher_->loadgame}) {
        timer->stop();
    }
    QCoreApplication::quit();
}

void Program::reportError(const std::exception& error) {
    QWidget* parent = QApplication::activeWindow();
    dialogs.errorReport(parent ? parent : game_.get(), QString::fromUtf8(error.what()));
}

}  // namespace vkr::ui

#pragma once
// The title window: the scenario's title screen with its three ways on.

#include <QWidget>

#include "interpreter/screen.h"
#include "pictures/picture_loader.h"

class QLabel;
class QPushButton;

namespace vkr::ui {

class PictureView;
class Program;

class TForm2 : public QWidget {
  public:
    explicit TForm2(Program& program);

    void setTitleTexts(const TitleTexts& texts);
    void setLoadButtonVisible(bool visible);

    // The pictures other windows borrow: the background, the blank picture
    // and the item card's placeholder.
    const Picture& titlePicture() const { return title_; }
    const Picture& blankPicture() const { return blank_; }
    const Picture& placeholderPicture() const { return placeholder_; }

    void Button1Click();
    void Button2Click();
    void Button4Click();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormActivate();

    Program& program_;
    PictureView* image1_;
    PictureView* image2_;
    PictureView* image3_;
    QLabel* label1_;
    QLabel* label2_;
    QLabel* credits_[3];
    QPushButton* button2_;
    Picture title_;
    Picture blank_;
    Picture placeholder_;
};

}  // namespace vkr::ui

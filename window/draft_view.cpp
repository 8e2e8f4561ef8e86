// Drafts and progressive pictures in the window: shown in place of the document's picture
// until the exact picture arrives; the status bar says "Draft" while a draft is shown.
#include "widgets/panels.h"
#include "window/draft_host.h"
#include "window/draw_controller.h"
#include "window/image_navigation.h"
#include "window/main_window.h"

using namespace kaleidra;
using namespace kaleidra::gui;

void MainWindow::connectDraftHost() {
  connect(draftHost_.get(), &DraftHost::draftShown, this,
          [this](std::shared_ptr<const RgbImage> picture, DraftHost::draftPurpose purpose,
                 quint64 generation) {
            if (purpose == DraftHost::draftPurpose::panPreview) {
              if (imageNavigation) imageNavigation->panDraftShown(std::move(picture), generation);
              return;
            }
            showInterimPicture(std::move(picture), true);
            if (imageNavigation) imageNavigation->onDraftShown();
          });
  connect(drawController_.get(), &DrawController::drawSnapshot, this,
          [this](std::shared_ptr<const RgbImage> picture) {
            // A draft stays until the exact picture replaces it.
            if (!interimIsDraft_) showInterimPicture(std::move(picture), false);
          });
}

void MainWindow::showInterimPicture(std::shared_ptr<const RgbImage> picture, bool draft) {
  interimPicture_ = std::move(picture);
  interimIsDraft_ = draft;
  imageView->update();
  if (draft) statusPanels->setPanelText(1, QStringLiteral("Draft"));
}

void MainWindow::dropInterimPicture() {
  if (!interimPicture_) return;
  interimPicture_.reset();
  interimIsDraft_ = false;
  imageView->update();
}

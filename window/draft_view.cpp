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
            const bool standIn = purpose == DraftHost::draftPurpose::standIn;
            if (standIn && standInGeneration_ != document_->view().pictureGeneration) return;
            showInterimPicture(std::move(picture), true, standIn);
            if (imageNavigation && purpose == DraftHost::draftPurpose::exactFollows)
              imageNavigation->onDraftShown();
          });
  connect(draftHost_.get(), &DraftHost::standInRequested, this, [this](bool sameFigure) {
    // The draft of an earlier load must not stay under the new one's name; in new colours,
    // the one shown stays until its replacement comes.
    if (interimStandsIn_ && !sameFigure) {
      interimPicture_.reset();
      interimIsDraft_ = interimStandsIn_ = false;
      imageView->update();
    }
    standInGeneration_ = document_->view().pictureGeneration;
  });
  connect(drawController_.get(), &DrawController::drawSnapshot, this,
          [this](std::shared_ptr<const RgbImage> picture) {
            // A draft stays until the exact picture replaces it.
            if (!interimIsDraft_) showInterimPicture(std::move(picture), false);
          });
}

void MainWindow::showInterimPicture(std::shared_ptr<const RgbImage> picture, bool draft,
                                    bool standIn) {
  interimPicture_ = std::move(picture);
  interimIsDraft_ = draft;
  interimStandsIn_ = standIn;
  imageView->update();
  // A stand-in's status (set by the load) says how to draw it exactly.
  if (draft && !standIn) statusPanels->setPanelText(1, QStringLiteral("Draft"));
}

void MainWindow::dropInterimPicture() {
  if (standInGeneration_ >= 0) draftHost_->dropStandIn();
  standInGeneration_ = -1;
  if (!interimPicture_) return;
  interimPicture_.reset();
  interimIsDraft_ = interimStandsIn_ = false;
  imageView->update();
}

# sourced by mock.sh: main menu, options and gallery mocks
C="$S/screens"
"$BIN" "$OUT/mainmenu.png" 1920 1080 \
  "$C/MainMenuBackground.svg" 960 540 "$C/Title.svg" 960 230 \
  "$C/PlayButtonSelected.svg" 960 520 "$C/GalleryButton.svg" 960 680 "$C/OptionsButtonPressed.svg" 960 840 \
  "$C/LoginButton.svg" 1640 960 >/dev/null
"$BIN" "$OUT/options.png" 1920 1080 \
  "$C/MainMenuBackground.svg" 960 540 "$C/OptionsPanel.svg" 960 560 \
  "$C/OptionsSliderFrame.svg" 1060 400 "$C/OptionsSliderFill.svg" 1060 400 "$C/OptionsSliderHandleSelected.svg" 1280 400 \
  "$C/OptionsSliderFrame.svg" 1060 540 "$C/OptionsSliderHandle.svg" 900 540 \
  "$C/OptionsToggleOn.svg" 1200 680 "$C/OptionsToggleOffSelected.svg" 1200 800 \
  "$C/BackButtonSelected.svg" 180 130 >/dev/null
"$BIN" "$OUT/gallery.png" 1920 1080 \
  "$C/GalleryBackground.svg" 960 540 \
  "$C/GalleryShelf.svg" 480 330 320 384 "$C/GalleryLocked.svg" 800 330 320 384 \
  "$C/GalleryShelf.svg" 1120 330 320 384 "$C/GalleryLocked.svg" 1440 330 320 384 \
  "$C/GalleryLocked.svg" 640 740 320 384 "$C/GalleryShelf.svg" 960 740 320 384 "$C/GalleryLocked.svg" 1280 740 320 384 \
  "$C/BackButton.svg" 180 130 >/dev/null
"$BIN" "$OUT/screens-buttons.png" 1920 1080 \
  "$C/PlayButton.svg" 320 100 "$C/PlayButtonSelected.svg" 920 100 "$C/PlayButtonPressed.svg" 1520 100 \
  "$C/GalleryButton.svg" 320 260 "$C/GalleryButtonSelected.svg" 920 260 "$C/GalleryButtonPressed.svg" 1520 260 \
  "$C/OptionsButton.svg" 320 420 "$C/OptionsButtonSelected.svg" 920 420 "$C/OptionsButtonPressed.svg" 1520 420 \
  "$C/LoginButton.svg" 200 570 "$C/LoginButtonSelected.svg" 540 570 "$C/LoginButtonPressed.svg" 880 570 \
  "$C/BackButton.svg" 1150 570 "$C/BackButtonSelected.svg" 1330 570 "$C/BackButtonPressed.svg" 1510 570 \
  "$C/PlayIcon.svg" 100 720 "$C/GalleryIcon.svg" 220 720 "$C/OptionsIcon.svg" 340 720 "$C/BackIcon.svg" 460 720 \
  "$C/LockIcon.svg" 580 720 "$C/LoginIcon.svg" 700 720 \
  "$C/GalleryFrame.svg" 1200 850 400 380 "$C/OptionsToggleOnSelected.svg" 200 880 "$C/OptionsToggleOff.svg" 400 880 >/dev/null

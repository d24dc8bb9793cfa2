/*
 * Puts the game's class-wide state back to its start by calling the reset of each class listed,
 * clearing two static events directly, and setting the haptics library, sound player and
 * notification service factory to null. A class that gains static state needs a call here, or its
 * values carry over into the next run in the same process.
 */
#include "game/app/class_state.h"

#include "game/app/a_scene_manager.h"
#include "game/app/application_manager.h"
#include "game/app/fade_manager.h"
#include "game/app/game_manager.h"
#include "game/audio/haptic_player.h"
#include "game/audio/haptics.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_player.h"
#include "game/camera/camera_manager.h"
#include "game/data/game_config.h"
#include "game/data/game_datas.h"
#include "game/economy/idle_arcade_utils.h"
#include "game/notifications/local_notification_manager.h"
#include "game/world/buff_manager.h"
#include "game/world/choice_interact_behaviour.h"
#include "game/world/interact_area.h"
#include "game/world/interact_behaviour.h"
#include "game/world/upgrade_behaviour.h"
#include "game/world/world_offline_earning_manager.h"

namespace Tovel {

void ResetGameClassState() {
    ApplicationManager::ResetClassState();
    CameraManager::ResetClassState();
    GameDatas::ResetClassState();
    GameConfig::ResetClassState();
    HapticPlayer::ResetClassState();
    Haptics::SetLibrary(nullptr);
    Sounds::SetPlayer(nullptr);
    SoundKeys::ResetClassState();
    SoundManager::onPlayerCall.Clear();
    LocalNotificationManager::ResetClassState();
    LocalNotificationManager::SetServiceFactory(nullptr);
    // Static events outlive the objects that subscribe to them. This one holds the handler that
    // ApplicationManager::Awake connects.
    ASceneManager::onSceneReady.Clear();
    GameManager::ResetClassState();
    FadeManager::ResetClassState();
    IdleArcadeUtils::ResetClassState();
    InteractArea::ResetClassState();
    AInteractBehaviour::ResetClassState();
    BuffManager::ResetClassState();
    ChoiceManager::ResetClassState();
    UpgradeBehaviour::ResetClassState();
    WorldOfflineEarningManager::ResetClassState();
}

} // namespace Tovel

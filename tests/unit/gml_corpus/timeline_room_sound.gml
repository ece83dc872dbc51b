// room start / timeline moment
sound_stop_all();
sound_loop(snd_music_level1);
sound_volume(snd_music_level1, 0.7);
timeline_index = tl_intro;
timeline_position = 0;
timeline_running = true;
background_hspeed[0] = -1;
background_visible[1] = false;
view_object[0] = obj_player;
view_hborder[0] = view_wview[0] / 2 - 16;
if (room == rm_boss) { sound_play(snd_boss_intro); }
else if room = rm_credits then room_speed = 60;
transition_kind = 21;
room_goto_next();

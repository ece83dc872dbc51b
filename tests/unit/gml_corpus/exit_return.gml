if (!instance_exists(obj_player)) exit;
if (global.paused) { exit }
if keyboard_check(vk_escape) then exit
if (hp > 0) return 1;
else return 0;
{
    return;
}
exit

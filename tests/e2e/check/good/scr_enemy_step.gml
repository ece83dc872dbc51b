// Step event of the enemy: chase the player when near, wander otherwise.
var dist, dir;
dist = point_distance(x, y, obj_player.x, obj_player.y)
if dist < 200 then
begin
    dir = point_direction(x, y, obj_player.x, obj_player.y);
    motion_set(dir, 3)
end
else if (alarm[0] < 0) {
    alarm[0] = room_speed * 2;
    direction = random(360); speed = 1
}
with (obj_bullet) if place_meeting(x, y, other) { other.hp -= damage; instance_destroy() }
if (hp <= 0) { score += 100; instance_destroy(); exit }

// enemy AI state machine
switch (state)
{
    case "idle":
        sprite_index = spr_enemy_idle;
        if (distance_to_object(obj_player) < 200) state = "chase";
        break;
    case "chase":
        mp_potential_step(obj_player.x, obj_player.y, 2, false);
        if (distance_to_object(obj_player) < 24) { state = "attack"; alarm[0] = 20; }
        else if (distance_to_object(obj_player) > 300) state = "idle";
        break;
    case "attack":
    case "attack2":
        speed = 0;
        break;
    case -1: break;
    case ST_DEAD:
        instance_destroy();
        exit;
    default:
        state = "idle";
}

switch argument0 {
  case 0: return "zero";
  case 1: return "one";
  case 2:
  {
    return "two";
  }
  default: return "many";
}

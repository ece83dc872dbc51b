#define scr_approach
// scr_approach(value, target, amount)
if (argument0 < argument1)
    return min(argument0 + argument2, argument1);
else
    return max(argument0 - argument2, argument1);
#define scr_wave
return sin(current_time / argument0) * argument1;
#define scr_empty
#define scr_choose_weighted
{
  var r;
  r = random(1);
  if r < 0.5 return argument0;
  if r < 0.8 return argument1;
  return argument2;
}
#define  scr_spaced_name  
x=x

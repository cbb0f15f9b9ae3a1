#pragma once

// The easing curves of the animation engine: each gives the value of an
// animated quantity at time t, from b (at t = 0) to b + c (at t = d).
//
// The equations are evaluated here as published rather than through
// QEasingCurve, which differs where it counts: it holds the progress to 0..1
// (these run on past both ends), its exponential curves are bent to meet
// their ends, its in-out back and in-out elastic curves use other constants,
// and scaling its 0..1 value by the change rounds differently, enough for a
// move task's floor or ceiling to land one pixel away (150 x 34 / 100 comes
// out a hair over 51).
namespace AKEasing {

inline constexpr int kMethodCount = 31;

double linearTween(double t, double b, double c, double d);
double easeInQuad(double t, double b, double c, double d);
double easeOutQuad(double t, double b, double c, double d);
double easeInOutQuad(double t, double b, double c, double d);
double easeInCubic(double t, double b, double c, double d);
double easeOutCubic(double t, double b, double c, double d);
double easeInOutCubic(double t, double b, double c, double d);
double easeInQuart(double t, double b, double c, double d);
double easeOutQuart(double t, double b, double c, double d);
double easeInOutQuart(double t, double b, double c, double d);
double easeInQuint(double t, double b, double c, double d);
double easeOutQuint(double t, double b, double c, double d);
double easeInOutQuint(double t, double b, double c, double d);
double easeInSine(double t, double b, double c, double d);
double easeOutSine(double t, double b, double c, double d);
double easeInOutSine(double t, double b, double c, double d);
double easeInExpo(double t, double b, double c, double d);
double easeOutExpo(double t, double b, double c, double d);
double easeInOutExpo(double t, double b, double c, double d);
double easeInCirc(double t, double b, double c, double d);
double easeOutCirc(double t, double b, double c, double d);
double easeInOutCirc(double t, double b, double c, double d);
double easeInElastic(double t, double b, double c, double d, double a, double p);
double easeOutElastic(double t, double b, double c, double d, double a, double p);
double easeInOutElastic(double t, double b, double c, double d, double a, double p);
double easeInBack(double t, double b, double c, double d, double s);
double easeOutBack(double t, double b, double c, double d, double s);
double easeInOutBack(double t, double b, double c, double d, double s);
double easeInBounce(double t, double b, double c, double d);
double easeOutBounce(double t, double b, double c, double d);
double easeInOutBounce(double t, double b, double c, double d);

// Curve number method (0 to 30) at time t; 0.0 for any other number. A
// duration of 0 or less means the animation is over: the end value b + c.
double getEaseValue(int method, double t, double b, double c, double d);

} // namespace AKEasing

/*
 * Builds a front-facing cutaway of a human body from ellipsoids, capsules and tubes. BuildBody
 * passes one Body through the region functions, which append named shapes to its list. Head, Neck,
 * Trunk and Pelvis place shapes by world coordinates, while the limbs mostly go through Segment,
 * which turns tiles and fractions into world positions. Paired parts are built once per side with
 * x multiplied by the side's sign, so one set of numbers serves both halves. A shape shows only
 * where its front lies ahead of what overlaps it, so change z values and depths with the
 * neighbours in mind.
 */
#include "BodyLayout.h"

#include <cmath>

#include "ShapeMeshes.h"

namespace velmora::modelgen {

namespace {

using engine::Vector3;
namespace shapes = shape_meshes;

class Body {
 public:
  std::vector<StructureShape> list;

  // The braces fill StructureShape by position. Its first three fields are all strings, so
  // reordering them there would still compile and would swap names, types or regions.
  void Add(std::string name, std::string type, std::string region, int side, std::shared_ptr<engine::Mesh> mesh) {
    list.push_back({std::move(name), std::move(type), std::move(region), side, std::move(mesh)});
  }
  // An ellipsoid given by its centre and half-sizes along X, Y, Z.
  void Blob(std::string name, std::string type, std::string region, int side, Vector3 centre, Vector3 radii) {
    Add(std::move(name), std::move(type), std::move(region), side,
        shapes::Ellipsoid(centre, {radii.x, 0, 0}, {0, radii.y, 0}, {0, 0, radii.z}));
  }
  // Rod takes two ends and makes a capsule; Line takes a list of points and makes a tube, so it
  // can bend, as the aorta and the large intestine do.
  void Rod(std::string name, std::string type, std::string region, int side, Vector3 a, Vector3 b, float radius) {
    Add(std::move(name), std::move(type), std::move(region), side, shapes::Capsule(a, b, radius));
  }
  void Line(std::string name, std::string type, std::string region, int side, std::vector<Vector3> points,
            float radius) {
    Add(std::move(name), std::move(type), std::move(region), side, shapes::Tube(points, radius));
  }
};

// A limb segment seen from the front, divided into tiles: u runs across it
// from the medial (0) to the lateral (1) edge, v along it from the
// proximal (0) to the distal (1) end; depth is measured towards the front
// in units of the segment's radius.
class Segment {
 public:
  // Builds the segment's own axes. The cross product is at right angles to both the segment and
  // the forward direction, but its sign depends on the way the segment points, so it is flipped
  // where needed to lead away from the midline: towards -X for side -1, towards +X for side +1.
  // That makes u = 0 medial on both sides. The two ends must differ, and not by Z alone, or a zero
  // vector would be normalised.
  Segment(Body& body, std::string region, int side, Vector3 from, Vector3 to, float radius, int columns, int rows)
      : body_(body), region_(std::move(region)), side_(side), from_(from), radius_(radius), columns_(columns),
        rows_(rows) {
    Vector3 axis = to - from;
    length_ = axis.Magnitude();
    along_ = axis / length_;
    lateral_ = Vector3::Cross(along_, Vector3::Forward()).Normalized();
    if (lateral_.x * static_cast<float>(side) < 0.0f) lateral_ = -lateral_;
  }

  // Maps u from 0..1 to -radius..+radius across the segment, so u = 0.5 with depth 0 is a point on
  // its axis. Depth follows the world's forward direction even where the segment itself slants
  // forward, as the foot does. Values outside 0..1 are not clamped.
  Vector3 At(float u, float v, float depth) const {
    return from_ + along_ * (v * length_) + lateral_ * ((u - 0.5f) * 2.0f * radius_) +
           Vector3::Forward() * (depth * radius_);
  }

  // A flattened ellipsoid filling tiles [c0, c1] x [r0, r1].
  void Pad(const std::string& name, const std::string& type, int c0, int c1, int r0, int r1, float depth,
           float thickness) {
    // The tile ranges include both ends, hence the + 1. The casts matter: as integers, 1 / 4 would
    // be 0. For Biceps brachii, columns 1 to 2 and rows 1 to 2 of a 4 by 4 grid give u and v from
    // 0.25 to 0.75, with the centre at 0.5, 0.5.
    float u0 = static_cast<float>(c0) / columns_, u1 = static_cast<float>(c1 + 1) / columns_;
    float v0 = static_cast<float>(r0) / rows_, v1 = static_cast<float>(r1 + 1) / rows_;
    Vector3 centre = At((u0 + u1) * 0.5f, (v0 + v1) * 0.5f, depth);
    // Ellipsoid gets half-axes. A span of u covers (u1 - u0) * 2 * radius, so its half is (u1 -
    // u0) * radius, while v needs the 0.5. The factor 0.94 leaves a narrow gap between
    // neighbouring pads. Depth and thickness add up in front: skin at 1.0 with 0.12 reaches 1.12
    // radii, a muscle at 0.45 with 0.35 only 0.80.
    body_.Add(name, type, region_, side_,
              shapes::Ellipsoid(centre, lateral_ * ((u1 - u0) * radius_ * 0.94f),
                                along_ * ((v1 - v0) * 0.5f * length_ * 0.94f),
                                Vector3::Forward() * (thickness * radius_)));
  }
  // A long bone along the segment at u.
  void Bone(const std::string& name, float u, float boneRadius, float v0 = 0.03f, float v1 = 0.97f) {
    // The bone lies at depth 0, so a pad in front of it hides it. Its radius is in world units,
    // unlike the thickness of a pad, which counts in segment radii.
    body_.Add(name, "bone", region_, side_, shapes::Capsule(At(u, v0, 0), At(u, v1, 0), boneRadius));
  }
  // A vessel or nerve running along the segment at u, in front of the muscles.
  void Cord(const std::string& name, const std::string& type, float u, float v0, float v1, float radius,
            float depth = 0.8f) {
    body_.Add(name, type, region_, side_, shapes::Tube({At(u, v0, depth), At(u, v1, depth)}, radius));
  }
  // A joint at the segment's proximal (v = 0) or distal (v = 1) end.
  void Joint(const std::string& name, float v, float jointRadius, float depth = 0.45f) {
    Vector3 centre = At(0.5f, v, depth);
    body_.Add(name, "joint", region_, side_,
              shapes::Ellipsoid(centre, lateral_ * jointRadius, along_ * (jointRadius * 0.6f),
                                Vector3::Forward() * (jointRadius * 0.5f)));
  }

 private:
  // Held by reference: the Body must outlive the segment, and several segments append to the same
  // list.
  Body& body_;
  std::string region_;
  int side_;
  Vector3 from_;
  float radius_;
  int columns_, rows_;
  float length_ = 0;
  Vector3 along_, lateral_;
};

void UpperLimb(Body& body, int side) {
  float s = static_cast<float>(side);
  // Each inner point ends one segment and begins the next, so moving the elbow moves both arm and
  // forearm. The limb hangs down and slightly outwards with the palm forward, which puts the ulna
  // on the medial side.
  Vector3 shoulder(0.20f * s, 1.42f, 0), elbow(0.30f * s, 1.15f, 0), wrist(0.38f * s, 0.92f, 0),
      fingertips(0.44f * s, 0.74f, 0);

  // No tile of this 4 by 4 grid is used twice, and column 1, row 3 stays empty. The humerus spans
  // u from about 0.37 to 0.63 (0.012 / 0.09 on each side of 0.5), so its medial half shows there;
  // a pad added to that tile would hide it.
  Segment arm(body, "upperlimb", side, shoulder, elbow, 0.045f, 4, 4);
  arm.Pad("Skin of arm", "skin", 3, 3, 0, 1, 1.0f, 0.12f);
  arm.Pad("Subcutaneous tissue of arm", "fat", 3, 3, 2, 2, 1.0f, 0.12f);
  arm.Pad("Brachial fascia", "fascia", 3, 3, 3, 3, 1.0f, 0.12f);
  arm.Pad("Deltoid", "muscle", 2, 2, 0, 0, 0.45f, 0.35f);
  arm.Pad("Coracobrachialis", "muscle", 1, 1, 0, 0, 0.45f, 0.35f);
  arm.Pad("Biceps brachii", "muscle", 1, 2, 1, 2, 0.5f, 0.35f);
  arm.Pad("Brachialis", "muscle", 2, 2, 3, 3, 0.4f, 0.3f);
  arm.Pad("Triceps brachii", "muscle", 0, 0, 0, 2, -0.3f, 0.4f);
  arm.Pad("Anterior compartment of arm", "compartment", 0, 0, 3, 3, 0.3f, 0.2f);
  arm.Bone("Humerus", 0.5f, 0.012f);
  arm.Cord("Median nerve", "nerve", 0.04f, 0.0f, 1.0f, 0.003f);
  arm.Cord("Brachial artery", "artery", 0.13f, 0.0f, 1.0f, 0.004f);
  arm.Cord("Ulnar nerve", "nerve", 0.22f, 0.0f, 0.7f, 0.003f);
  arm.Cord("Basilic vein", "vein", 0.31f, 0.35f, 1.0f, 0.004f);
  arm.Cord("Musculocutaneous nerve", "nerve", 0.45f, 0.0f, 0.7f, 0.0025f);
  arm.Cord("Cephalic vein", "vein", 0.62f, 0.0f, 1.0f, 0.004f);
  arm.Cord("Radial nerve", "nerve", 0.71f, 0.55f, 1.0f, 0.003f);
  // The limb segments draw the joint at their proximal end only, so a point shared by two
  // segments, such as the elbow, gets one joint.
  arm.Joint("Shoulder joint", 0.0f, 0.02f);

  // Row 3 is left empty in columns 1 and 2, where the ulna (u = 0.35) and the radius (u = 0.65)
  // show. The ulnar nerve goes on under another name here, so a pair of name and side stays unique
  // within the limb.
  Segment forearm(body, "upperlimb", side, elbow, wrist, 0.035f, 4, 4);
  forearm.Pad("Flexor carpi ulnaris", "muscle", 0, 0, 0, 1, 0.4f, 0.35f);
  forearm.Pad("Extensor carpi ulnaris", "muscle", 0, 0, 2, 3, -0.3f, 0.35f);
  forearm.Pad("Pronator teres", "muscle", 1, 1, 0, 0, 0.45f, 0.35f);
  forearm.Pad("Flexor digitorum superficialis", "muscle", 1, 1, 1, 2, 0.45f, 0.35f);
  forearm.Pad("Flexor carpi radialis", "muscle", 2, 2, 0, 1, 0.45f, 0.35f);
  forearm.Pad("Extensor digitorum", "muscle", 2, 2, 2, 2, 0.4f, 0.35f);
  forearm.Pad("Brachioradialis", "muscle", 3, 3, 0, 0, 0.45f, 0.35f);
  forearm.Pad("Skin of forearm", "skin", 3, 3, 1, 1, 1.0f, 0.12f);
  forearm.Pad("Subcutaneous tissue of forearm", "fat", 3, 3, 2, 2, 1.0f, 0.12f);
  forearm.Pad("Antebrachial fascia", "fascia", 3, 3, 3, 3, 1.0f, 0.12f);
  forearm.Bone("Ulna", 0.35f, 0.008f);
  forearm.Bone("Radius", 0.65f, 0.008f);
  forearm.Cord("Ulnar nerve of forearm", "nerve", 0.05f, 0.0f, 1.0f, 0.0025f);
  forearm.Cord("Ulnar artery", "artery", 0.13f, 0.0f, 1.0f, 0.003f);
  forearm.Cord("Anterior interosseous nerve", "nerve", 0.4f, 0.05f, 0.7f, 0.0025f);
  forearm.Cord("Radial artery", "artery", 0.58f, 0.0f, 1.0f, 0.003f);
  forearm.Cord("Median antebrachial vein", "vein", 0.24f, 0.1f, 0.7f, 0.003f);
  forearm.Joint("Elbow joint", 0.0f, 0.017f);

  Segment hand(body, "upperlimbhand", side, wrist, fingertips, 0.04f, 3, 4);
  hand.Pad("Hypothenar muscles", "muscle", 0, 0, 0, 0, 0.4f, 0.3f);
  hand.Pad("Thenar muscles", "muscle", 2, 2, 0, 0, 0.4f, 0.3f);
  hand.Pad("Carpal bones", "bone", 1, 1, 0, 0, 0.2f, 0.3f);
  hand.Pad("Palmar aponeurosis", "fascia", 0, 0, 1, 1, 0.6f, 0.15f);
  hand.Pad("Metacarpal bones", "bone", 1, 1, 1, 1, 0.2f, 0.3f);
  hand.Pad("Skin of palm", "skin", 2, 2, 1, 1, 0.7f, 0.12f);
  hand.Pad("Lumbrical muscles", "muscle", 0, 0, 2, 2, 0.4f, 0.25f);
  hand.Pad("Superficial palmar arch", "artery", 1, 1, 2, 2, 0.5f, 0.12f);
  hand.Pad("Subcutaneous tissue of hand", "fat", 2, 2, 2, 2, 0.6f, 0.12f);
  hand.Pad("Phalanges of hand", "bone", 0, 2, 3, 3, 0.2f, 0.3f);
  hand.Cord("Common palmar digital nerves", "nerve", 0.5f, 0.55f, 0.95f, 0.0025f, 0.9f);
  hand.Joint("Wrist joint", 0.0f, 0.015f);
}

void LowerLimb(Body& body, int side) {
  float s = static_cast<float>(side);
  Vector3 hip(0.09f * s, 0.82f, 0), knee(0.11f * s, 0.46f, 0), ankle(0.12f * s, 0.11f, 0);

  // The one open tile of this 4 by 5 grid is column 1, row 4; the femur, with u from about 0.39 to
  // 0.61, shows in it just above the knee.
  Segment thigh(body, "lowerlimb", side, hip, knee, 0.07f, 4, 5);
  thigh.Pad("Adductor longus", "muscle", 0, 0, 0, 1, 0.4f, 0.35f);
  thigh.Pad("Gracilis", "muscle", 0, 0, 2, 2, 0.4f, 0.35f);
  thigh.Pad("Adductor magnus", "muscle", 0, 0, 3, 3, -0.2f, 0.4f);
  thigh.Pad("Semitendinosus", "muscle", 0, 0, 4, 4, -0.3f, 0.35f);
  thigh.Pad("Iliopsoas", "muscle", 1, 1, 0, 0, 0.45f, 0.35f);
  thigh.Pad("Sartorius", "muscle", 1, 1, 1, 1, 0.55f, 0.3f);
  thigh.Pad("Vastus medialis", "muscle", 1, 1, 2, 3, 0.45f, 0.35f);
  thigh.Pad("Tensor fasciae latae", "muscle", 2, 2, 0, 0, 0.45f, 0.35f);
  thigh.Pad("Rectus femoris", "muscle", 2, 2, 1, 3, 0.5f, 0.35f);
  thigh.Pad("Vastus intermedius", "muscle", 2, 2, 4, 4, 0.3f, 0.3f);
  thigh.Pad("Skin of thigh", "skin", 3, 3, 0, 0, 1.0f, 0.12f);
  thigh.Pad("Subcutaneous tissue of thigh", "fat", 3, 3, 1, 1, 1.0f, 0.12f);
  thigh.Pad("Fascia lata", "fascia", 3, 3, 2, 2, 1.0f, 0.12f);
  thigh.Pad("Vastus lateralis", "muscle", 3, 3, 3, 3, 0.45f, 0.35f);
  thigh.Pad("Biceps femoris", "muscle", 3, 3, 4, 4, -0.2f, 0.35f);
  thigh.Bone("Femur", 0.5f, 0.016f);
  thigh.Cord("Great saphenous vein", "vein", 0.05f, 0.0f, 1.0f, 0.004f);
  thigh.Cord("Femoral artery", "artery", 0.15f, 0.0f, 0.7f, 0.005f);
  thigh.Cord("Femoral vein", "vein", 0.25f, 0.0f, 0.6f, 0.005f);
  thigh.Cord("Femoral nerve", "nerve", 0.33f, 0.0f, 0.35f, 0.003f);
  thigh.Cord("Sciatic nerve", "nerve", 0.88f, 0.6f, 1.0f, 0.004f);
  thigh.Joint("Hip joint", 0.0f, 0.025f);

  // Two tiles stay open, one over each bone: column 1, row 0 for the tibia (u about 0.25 to 0.51)
  // and column 3, row 1 for the fibula (about 0.75 to 0.89).
  Segment leg(body, "lowerlimb", side, knee, ankle, 0.05f, 4, 4);
  leg.Pad("Gastrocnemius", "muscle", 0, 0, 0, 1, -0.2f, 0.4f);
  leg.Pad("Soleus", "muscle", 0, 0, 2, 2, -0.3f, 0.35f);
  leg.Pad("Flexor digitorum longus", "muscle", 0, 0, 3, 3, -0.2f, 0.3f);
  leg.Pad("Skin of leg", "skin", 1, 1, 2, 2, 1.0f, 0.12f);
  leg.Pad("Subcutaneous tissue of leg", "fat", 1, 1, 3, 3, 1.0f, 0.12f);
  leg.Pad("Tibialis anterior", "muscle", 2, 2, 0, 1, 0.45f, 0.35f);
  leg.Pad("Crural fascia", "fascia", 2, 2, 2, 2, 1.0f, 0.12f);
  leg.Pad("Extensor hallucis longus", "muscle", 2, 2, 3, 3, 0.45f, 0.3f);
  leg.Pad("Fibularis longus", "muscle", 3, 3, 0, 0, 0.45f, 0.35f);
  leg.Pad("Fibularis brevis", "muscle", 3, 3, 2, 2, 0.45f, 0.3f);
  leg.Pad("Extensor digitorum longus", "muscle", 3, 3, 3, 3, 0.45f, 0.3f);
  leg.Pad("Anterior compartment of leg", "compartment", 1, 1, 1, 1, 0.4f, 0.15f);
  leg.Bone("Tibia", 0.38f, 0.013f);
  leg.Bone("Fibula", 0.82f, 0.007f);
  leg.Cord("Small saphenous vein", "vein", 0.05f, 0.1f, 1.0f, 0.003f);
  leg.Cord("Posterior tibial artery", "artery", 0.15f, 0.1f, 1.0f, 0.003f);
  leg.Cord("Tibial nerve", "nerve", 0.25f, 0.05f, 1.0f, 0.003f);
  leg.Cord("Anterior tibial artery", "artery", 0.55f, 0.1f, 1.0f, 0.003f);
  leg.Cord("Deep fibular nerve", "nerve", 0.7f, 0.1f, 0.95f, 0.0025f);
  // Set further forward than the default so that it shows around the patella: its centre is at z =
  // 0.8 * 0.05 = 0.04, and it reaches 0.034 to each side against the patella's 0.022. The
  // patella's centre at z = 0.06 keeps it in front.
  leg.Joint("Knee joint", 0.0f, 0.034f, 0.8f);
  body.Blob("Patella", "bone", "lowerlimb", side, knee + Vector3(0.0f, 0.0f, 0.06f), {0.022f, 0.026f, 0.01f});

  // The foot, seen from the front: toes low and forward, the ankle above.
  Segment foot(body, "lowerlimbfoot", side, ankle + Vector3(0, -0.01f, 0.05f), {0.13f * s, 0.0f, 0.10f}, 0.045f, 3,
               3);
  foot.Pad("Tarsal bones", "bone", 0, 2, 0, 0, 0.3f, 0.4f);
  foot.Pad("Extensor digitorum brevis", "muscle", 0, 0, 1, 1, 0.5f, 0.3f);
  foot.Pad("Metatarsal bones", "bone", 1, 1, 1, 1, 0.3f, 0.35f);
  foot.Pad("Skin of foot", "skin", 2, 2, 1, 1, 0.8f, 0.12f);
  foot.Pad("Phalanges of foot", "bone", 0, 1, 2, 2, 0.3f, 0.35f);
  foot.Pad("Plantar aponeurosis", "fascia", 2, 2, 2, 2, 0.3f, 0.2f);
  foot.Cord("Dorsalis pedis artery", "artery", 0.4f, 0.25f, 0.7f, 0.0025f, 1.0f);
  // Cord keeps one u along its length, so a vessel that crosses the foot is drawn with Line,
  // between two points that Segment::At works out at the same v = 0.62.
  body.Line("Dorsal venous arch", "vein", "lowerlimbfoot", side, {foot.At(0.15f, 0.62f, 1.0f), foot.At(0.85f, 0.62f, 1.0f)},
            0.0025f);
  foot.Joint("Ankle joint", 0.0f, 0.018f);
}

void Head(Body& body) {
  // Cranium below a cut: the brain shows above it.
  body.Blob("Brain", "cns", "head", 0, {0, 1.70f, -0.005f}, {0.068f, 0.06f, 0.08f});
  // The top of the cranium, 1.64 + 0.075 = 1.715, lies below the brain's, 1.70 + 0.06 = 1.76.
  // Raising the cranium or its half-height closes the cut.
  body.Blob("Cranium", "bone", "head", 0, {0, 1.64f, 0}, {0.076f, 0.075f, 0.092f});
  body.Blob("Frontal bone", "bone", "head", 0, {0, 1.69f, 0.07f}, {0.05f, 0.018f, 0.02f});
  body.Blob("Nasal bone", "bone", "head", 0, {0, 1.645f, 0.095f}, {0.008f, 0.014f, 0.006f});
  body.Rod("Mandible", "bone", "head", 0, {-0.045f, 1.585f, 0.03f}, {0.045f, 1.585f, 0.03f}, 0.012f);
  body.Blob("Teeth", "digestive", "head", 0, {0, 1.60f, 0.085f}, {0.022f, 0.006f, 0.008f});
  body.Blob("Tongue", "digestive", "head", 0, {0, 1.585f, 0.07f}, {0.02f, 0.006f, 0.02f});
  body.Blob("Medulla oblongata", "cns", "head", 0, {0, 1.565f, -0.01f}, {0.01f, 0.012f, 0.01f});
  for (int side : {-1, 1}) {
    float s = static_cast<float>(side);
    // Parts of the face have to break through the cranium's curved front. At the eye's x and y
    // that surface is at z of about 0.081, so a centre at 0.082 leaves the front half of the eye
    // showing; 0.012 further back it would all but vanish.
    body.Blob("Eye", "sensory", "head", side, {0.032f * s, 1.655f, 0.082f}, {0.013f, 0.013f, 0.012f});
    body.Blob("Ear", "sensory", "head", side, {0.083f * s, 1.645f, 0.0f}, {0.008f, 0.022f, 0.012f});
    body.Blob("Temporalis", "muscle", "head", side, {0.07f * s, 1.675f, 0.03f}, {0.012f, 0.025f, 0.03f});
    body.Blob("Masseter", "muscle", "head", side, {0.055f * s, 1.605f, 0.05f}, {0.012f, 0.02f, 0.018f});
    body.Blob("Orbicularis oculi", "muscle", "head", side, {0.032f * s, 1.632f, 0.083f}, {0.014f, 0.005f, 0.006f});
    body.Blob("Zygomatic bone", "bone", "head", side, {0.05f * s, 1.635f, 0.07f}, {0.012f, 0.007f, 0.008f});
    body.Blob("Parotid gland", "gland", "head", side, {0.072f * s, 1.605f, 0.02f}, {0.008f, 0.016f, 0.014f});
    body.Line("Facial nerve", "nerve", "head", side, {{0.066f * s, 1.62f, 0.058f}, {0.04f * s, 1.615f, 0.09f}},
              0.0022f);
    body.Line("Facial artery", "artery", "head", side, {{0.04f * s, 1.575f, 0.05f}, {0.028f * s, 1.615f, 0.088f}},
              0.0025f);
    body.Line("Superficial temporal artery", "artery", "head", side,
              {{0.081f * s, 1.62f, 0.03f}, {0.081f * s, 1.70f, 0.015f}}, 0.0025f);
    body.Blob("Skin of scalp", "skin", "head", side, {0.058f * s, 1.72f, 0.035f}, {0.015f, 0.018f, 0.012f});
    body.Blob("Temporomandibular joint", "joint", "head", side, {0.068f * s, 1.59f, 0.04f}, {0.007f, 0.007f, 0.006f});
  }
  body.Blob("Orbital cavity", "cavity", "head", 0, {0, 1.672f, 0.08f}, {0.012f, 0.006f, 0.01f});
  body.Blob("Galea aponeurotica", "fascia", "head", 0, {0, 1.745f, 0.02f}, {0.03f, 0.012f, 0.03f});
  body.Blob("Subcutaneous tissue of face", "fat", "head", 0, {0, 1.617f, 0.09f}, {0.012f, 0.006f, 0.006f});
}

void Neck(Body& body) {
  body.Blob("Larynx", "respiratory", "neck", 0, {0, 1.515f, 0.045f}, {0.012f, 0.014f, 0.012f});
  body.Rod("Trachea", "respiratory", "neck", 0, {0, 1.455f, 0.04f}, {0, 1.497f, 0.04f}, 0.008f);
  body.Blob("Thyroid gland", "endocrine", "neck", 0, {0, 1.47f, 0.05f}, {0.024f, 0.01f, 0.006f});
  body.Blob("Hyoid bone", "bone", "neck", 0, {0, 1.54f, 0.04f}, {0.018f, 0.003f, 0.006f});
  body.Line("Spinal cord", "cns", "neck", 0, {{0, 1.44f, -0.005f}, {0, 1.56f, -0.005f}}, 0.007f);
  for (int i = 1; i <= 7; ++i) {
    // Heights run from 1.548 for C1 down to 1.548 - 0.0145 * 6 = 1.461 for C7. The step is larger
    // than a vertebra's height of 2 * 0.0045 = 0.009, which leaves gaps of 0.0055. The half-width
    // of 0.02 lets the vertebrae reach out beside the larynx (0.012) and the trachea (0.008).
    float y = 1.548f - 0.0145f * static_cast<float>(i - 1);
    body.Blob("Cervical vertebra C" + std::to_string(i), "bone", "neck", 0, {0, y, 0.012f}, {0.02f, 0.0045f, 0.014f});
  }
  for (int side : {-1, 1}) {
    float s = static_cast<float>(side);
    body.Line("Sternocleidomastoid", "muscle", "neck", side, {{0.06f * s, 1.548f, 0.01f}, {0.024f * s, 1.455f, 0.05f}},
              0.007f);
    body.Line("Common carotid artery", "artery", "neck", side, {{0.03f * s, 1.45f, 0.04f}, {0.032f * s, 1.54f, 0.04f}},
              0.004f);
    body.Line("Internal jugular vein", "vein", "neck", side, {{0.043f * s, 1.45f, 0.035f}, {0.046f * s, 1.54f, 0.035f}},
              0.005f);
    // The nerve runs between the artery and the vein: at its lower end it is at x = 0.037, with
    // the artery's edge at 0.034 and the vein's at 0.038, and its z of 0.045 puts it ahead of
    // both.
    body.Line("Vagus nerve", "nerve", "neck", side, {{0.037f * s, 1.45f, 0.045f}, {0.039f * s, 1.53f, 0.045f}},
              0.0018f);
    body.Blob("Skin of neck", "skin", "neck", side, {0.068f * s, 1.495f, 0.035f}, {0.008f, 0.025f, 0.008f});
  }
}

void Trunk(Body& body) {
  // Skeleton of the thorax: sternum, ribs in front of the lungs and heart.
  body.Blob("Sternum", "bone", "trunk", 0, {0, 1.33f, 0.095f}, {0.016f, 0.1f, 0.008f});
  for (int side : {-1, 1}) {
    float s = static_cast<float>(side);
    body.Rod("Clavicle", "bone", "trunk", side, {0.025f * s, 1.43f, 0.09f}, {0.16f * s, 1.445f, 0.05f}, 0.008f);
    body.Blob("Scapula", "bone", "trunk", side, {0.15f * s, 1.36f, -0.07f}, {0.02f, 0.06f, 0.012f});
    for (int rib = 1; rib <= 12; ++rib) {
      // The ribs descend in steps of 0.026, from 1.395 to 1.109 for rib 12. Being 0.009 thick,
      // they leave gaps of about 0.017 through which the lungs show.
      float y = 1.395f - 0.026f * static_cast<float>(rib - 1);
      // Ribs 1 to 7 start at x = 0.02, just beside the sternum's half-width of 0.016; ribs 8 to 10
      // stop short of the midline at 0.05, and ribs 11 and 12 at 0.10. Rib 7, at y = 1.239, is the
      // last one level with the sternum, which ends at 1.23.
      float inner = rib <= 7 ? 0.02f : (rib <= 10 ? 0.05f : 0.10f);
      body.Rod("Rib " + std::to_string(rib), "bone", "trunk", side, {inner * s, y, 0.088f}, {0.15f * s, y - 0.01f, 0.06f},
               0.0045f);
    }
    body.Blob("Lung", "respiratory", "trunk", side, {0.08f * s, 1.27f, 0.0f}, {0.065f, 0.12f, 0.075f});
    body.Blob("Pectoralis major", "muscle", "trunk", side, {0.085f * s, 1.37f, 0.1f}, {0.035f, 0.02f, 0.008f});
    body.Blob("Trapezius", "muscle", "trunk", side, {0.15f * s, 1.425f, -0.02f}, {0.02f, 0.012f, 0.05f});
    body.Blob("Serratus anterior", "muscle", "trunk", side, {0.16f * s, 1.22f, 0.02f}, {0.008f, 0.04f, 0.04f});
    body.Blob("Rectus abdominis", "muscle", "trunk", side, {0.025f * s, 1.01f, 0.1f}, {0.016f, 0.04f, 0.008f});
    body.Blob("External oblique", "muscle", "trunk", side, {0.14f * s, 1.0f, 0.07f}, {0.016f, 0.03f, 0.02f});
    body.Blob("Kidney", "urinary", "trunk", side, {0.105f * s, 1.045f, -0.02f}, {0.02f, 0.03f, 0.02f});
    // The right gland sits beside the liver's edge.
    body.Blob("Adrenal gland", "endocrine", "trunk", side, {(side < 0 ? 0.105f : 0.154f) * s, 1.08f, 0.01f},
              {0.012f, 0.005f, 0.008f});
    body.Line("Phrenic nerve", "nerve", "trunk", side, {{0.052f * s, 1.16f, 0.082f}, {0.048f * s, 1.34f, 0.082f}},
              0.0018f);
    // Placed in the gap between ribs 9 and 10, whose inner ends lie at y = 1.187 and 1.161; the
    // line drops outwards as they do.
    body.Line("Intercostal nerve", "nerve", "trunk", side, {{0.04f * s, 1.177f, 0.092f}, {0.14f * s, 1.17f, 0.07f}},
              0.0015f);
    body.Line("Internal thoracic artery", "artery", "trunk", side, {{0.024f * s, 1.2f, 0.091f}, {0.024f * s, 1.40f, 0.091f}},
              0.0018f);
  }
  body.Blob("Heart", "cardiac", "trunk", 0, {-0.025f, 1.2f, 0.045f}, {0.045f, 0.055f, 0.045f});
  body.Line("Aorta", "artery", "trunk", 0, {{-0.01f, 1.25f, 0.075f}, {-0.035f, 1.33f, 0.075f}, {-0.045f, 1.35f, 0.05f}},
            0.009f);
  body.Line("Superior vena cava", "vein", "trunk", 0, {{0.03f, 1.25f, 0.078f}, {0.03f, 1.35f, 0.078f}}, 0.007f);
  body.Line("Inferior vena cava", "vein", "trunk", 0, {{0.03f, 0.98f, 0.06f}, {0.03f, 1.04f, 0.06f}}, 0.006f);
  body.Line("Abdominal aorta", "artery", "trunk", 0, {{-0.008f, 0.98f, 0.06f}, {-0.008f, 1.04f, 0.06f}}, 0.006f);
  body.Blob("Thymus", "lymphatic", "trunk", 0, {0, 1.40f, 0.085f}, {0.03f, 0.015f, 0.008f});
  // Separates chest from abdomen: the lungs end at 1.15 and the heart at 1.145, above its top at
  // 1.137, while the liver and the stomach reach up to about its underside at 1.113.
  body.Blob("Diaphragm", "muscle", "trunk", 0, {0, 1.125f, 0.0f}, {0.15f, 0.012f, 0.09f});
  body.Blob("Liver", "digestive", "trunk", 0, {0.07f, 1.085f, 0.04f}, {0.075f, 0.03f, 0.055f});
  body.Blob("Gallbladder", "digestive", "trunk", 0, {0.05f, 1.05f, 0.085f}, {0.012f, 0.008f, 0.01f});
  body.Blob("Stomach", "digestive", "trunk", 0, {-0.06f, 1.085f, 0.05f}, {0.045f, 0.028f, 0.045f});
  body.Blob("Spleen", "lymphatic", "trunk", 0, {-0.13f, 1.08f, 0.0f}, {0.022f, 0.03f, 0.03f});
  body.Blob("Pancreas", "digestive", "trunk", 0, {-0.04f, 1.047f, 0.05f}, {0.05f, 0.008f, 0.02f});
  body.Line("Large intestine", "digestive", "trunk", 0,
            {{0.11f, 0.975f, 0.05f}, {0.11f, 1.02f, 0.05f}, {-0.11f, 1.02f, 0.05f}, {-0.11f, 0.975f, 0.05f}}, 0.014f);
  // Spans x from 0.04 to 0.09, which fits between the inferior vena cava, whose edge is at 0.036,
  // and the right side of the large intestine, which begins at 0.11 - 0.014 = 0.096.
  body.Blob("Small intestine", "digestive", "trunk", 0, {0.065f, 0.985f, 0.055f}, {0.025f, 0.02f, 0.035f});
  body.Blob("Linea alba", "fascia", "trunk", 0, {0, 1.01f, 0.105f}, {0.005f, 0.04f, 0.004f});
  body.Blob("Skin of chest", "skin", "trunk", 0, {0.0f, 1.44f, 0.1f}, {0.015f, 0.008f, 0.005f});
  body.Blob("Subcutaneous tissue of abdomen", "fat", "trunk", 0, {-0.06f, 0.985f, 0.09f}, {0.02f, 0.012f, 0.01f});
  body.Blob("Pectoral fascia", "fascia", "trunk", 0, {0.0f, 1.2f, 0.105f}, {0.008f, 0.012f, 0.004f});
  body.Blob("Mediastinum", "cavity", "trunk", 0, {0.0f, 1.236f, 0.104f}, {0.008f, 0.005f, 0.004f});
  body.Blob("Peritoneal cavity", "cavity", "trunk", 0, {0.0f, 0.975f, 0.08f}, {0.03f, 0.006f, 0.01f});
  body.Blob("Xiphoid process", "landmark", "trunk", 0, {0.0f, 1.22f, 0.1f}, {0.006f, 0.008f, 0.005f});
  body.Blob("Celiac ganglion", "ganglion", "trunk", 0, {0.0f, 1.062f, 0.07f}, {0.008f, 0.004f, 0.005f});
}

void Pelvis(Body& body) {
  // The half-width of 0.035 exceeds the bladder's 0.025, which leaves a strip of the sacrum on
  // both sides of it, and it meets the hip bones, whose inner edges are at 0.085 - 0.05 = 0.035.
  body.Blob("Sacrum", "bone", "pelvis", 0, {0, 0.9f, 0.0f}, {0.035f, 0.04f, 0.02f});
  body.Blob("Coccyx", "bone", "pelvis", 0, {0, 0.852f, 0.0f}, {0.01f, 0.008f, 0.01f});
  body.Blob("Urinary bladder", "urinary", "pelvis", 0, {0, 0.905f, 0.05f}, {0.025f, 0.02f, 0.02f});
  body.Blob("Uterus", "reproductive", "pelvis", 0, {0, 0.935f, 0.03f}, {0.02f, 0.018f, 0.015f});
  body.Blob("Pubic symphysis", "joint", "pelvis", 0, {0, 0.865f, 0.06f}, {0.008f, 0.012f, 0.008f});
  body.Blob("Pelvic cavity", "cavity", "pelvis", 0, {0, 0.955f, 0.05f}, {0.03f, 0.006f, 0.01f});
  body.Blob("Skin of pelvis", "skin", "pelvis", 0, {0, 0.96f, 0.09f}, {0.03f, 0.005f, 0.005f});
  for (int side : {-1, 1}) {
    float s = static_cast<float>(side);
    body.Blob("Hip bone", "bone", "pelvis", side, {0.085f * s, 0.92f, 0.0f}, {0.05f, 0.05f, 0.04f});
    body.Blob("Gluteus medius", "muscle", "pelvis", side, {0.14f * s, 0.92f, -0.02f}, {0.015f, 0.03f, 0.04f});
    body.Blob("Ovary", "reproductive", "pelvis", side, {0.04f * s, 0.935f, 0.045f}, {0.008f, 0.006f, 0.006f});
    body.Line("Common iliac artery", "artery", "pelvis", side, {{0.01f * s, 0.965f, 0.06f}, {0.06f * s, 0.88f, 0.06f}},
              0.004f);
    body.Line("Common iliac vein", "vein", "pelvis", side, {{0.025f * s, 0.965f, 0.058f}, {0.075f * s, 0.885f, 0.058f}},
              0.004f);
    body.Line("Ureter", "urinary", "pelvis", side, {{0.045f * s, 0.965f, 0.055f}, {0.022f * s, 0.91f, 0.065f}}, 0.002f);
    body.Line("Inguinal ligament", "joint", "pelvis", side, {{0.13f * s, 0.9f, 0.06f}, {0.03f * s, 0.855f, 0.07f}},
              0.002f);
    body.Line("Lumbar plexus", "nerve", "pelvis", side, {{0.035f * s, 0.95f, 0.04f}, {0.1f * s, 0.85f, 0.05f}}, 0.002f);
    body.Blob("Anterior superior iliac spine", "landmark", "pelvis", side, {0.12f * s, 0.95f, 0.06f},
              {0.006f, 0.006f, 0.006f});
  }
}

}  // namespace

std::vector<StructureShape> BuildBody() {
  Body body;
  Head(body);
  Neck(body);
  Trunk(body);
  Pelvis(body);
  for (int side : {-1, 1}) {
    UpperLimb(body, side);
    LowerLimb(body, side);
  }
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // list would be copied.
  return std::move(body.list);
}

}  // namespace velmora::modelgen
